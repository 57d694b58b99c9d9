#pragma once
// Input records and listeners. Touch locations are design points (origin bottom left).
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <set>

namespace eng {

class Node;

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    void setLocation(const Vec2& location) { m_location = location; }
    bool init() { return true; }

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Touch() = default;
    int m_id = 0;
    Vec2 m_location;
};

/// Key codes of the keyboard listener; the back key (Esc, Backspace, Android back) is 6.
enum class KeyCode : int {
    None = 0,
    Pause = 1,
    Back = 6,
    Tab = 8,
    Enter = 9,
    Space = 10,
    Left = 20,
    Right,
    Up,
    Down,
    F1 = 30,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Num0 = 50,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A = 70,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : m_type(type) {}
    Type getType() const { return m_type; }

private:
    Type m_type;
};

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    Type getType() const { return m_type; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isRegistered() const { return m_registered; }
    virtual bool checkAvailable() const = 0;
    bool init() { return true; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;
    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_paused = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned long m_serial = 0;
};

/// Each touch goes to the listeners one at a time; the one whose began handler returns true claims
/// it and alone (with others that claimed it before a swallowing one) gets its moves and end.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    /// When on, a claimed touch reaches no listener below this one.
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    friend class EventDispatcher;
    bool m_swallow = false;
    std::set<int> m_claimed; ///< ids of the touches this listener holds
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

} // namespace eng
