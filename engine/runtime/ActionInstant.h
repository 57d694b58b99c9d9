#pragma once
// Actions that happen at once: call-backs, show/hide, place, remove.
#include "engine/base/Types.h"
#include "engine/runtime/Action.h"

#include <functional>

namespace eng {

/// Calls a function when reached. Three forms: no argument, the acting node, or the acting node and
/// a data pointer given at creation (not owned).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> func);
    static CallFunc* create(std::function<void(Node*)> func);
    static CallFunc* create(std::function<void(Node*, void*)> func, void* data);
    void update(float progress) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    CallFunc() = default;

private:
    std::function<void()> m_plain;
    std::function<void(Node*)> m_withNode;
    std::function<void(Node*, void*)> m_withData;
    void* m_data = nullptr;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float progress) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float progress) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float progress) override;
    Place* clone() const override { return create(m_position); }
    Place* reverse() const override { return clone(); }

private:
    Vec2 m_position;
};

/// Removes the acting node from its parent (with clean-up, which also ends this action).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float progress) override;
    RemoveSelf* clone() const override { return create(); }
    RemoveSelf* reverse() const override { return clone(); }
};

} // namespace eng
