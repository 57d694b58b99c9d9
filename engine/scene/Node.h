#pragma once
// The scene-graph node. A parent holds one reference to each child; children are kept ordered by
// local z-order, then by order of arrival. Rotation is in degrees clockwise (sprites use 90 - angle),
// positions are in the parent's space, design points, origin bottom left.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree ---------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    /// In recycled memory: nodes with a child or two (a fish and its shadow) come and go all round.
    using Children = std::vector<Node*, blockpool::Allocator<Node*>>;
    /// Sorted by z-order, then arrival, once the next visit or dispatch has sorted them.
    const Children& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    /// Removes this node from its parent, stopping its actions and timers (and those of its subtree).
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    /// With cleanup the child's actions, timers and those of its subtree stop; the child loses the
    /// parent's reference (so it dies unless someone else holds it).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    /// Sorts the children by z-order then arrival (visit calls it; callers rarely need to).
    void sortAllChildren();

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    /// Not owned: the game hangs its entity pointer here.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // --- geometry -----------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    /// Fractions of the content size; (0.5, 0.5) by default.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    /// When set, `position` places the bottom-left corner (scenes and layers), while rotation and
    /// scale still turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    /// Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    /// Meaningful when both axes match (returns the x scale otherwise).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    /// A node marked to draw last is held back while its nearest overlay-root ancestor draws its
    /// subtree and drawn (with its children) after all of it, in arrival order: a figure riding on a
    /// moving part stays above that part's siblings without leaving its parent. Without such an
    /// ancestor it draws in place.
    void setDrawLast(bool last) { m_drawLast = last; }
    bool getDrawLast() const { return m_drawLast; }
    void setOverlayRoot(bool root) { m_overlayRoot = root; }
    bool isOverlayRoot() const { return m_overlayRoot; }

    /// The content rectangle (0, 0, width, height) carried into the parent's space (axis aligned).
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    /// World (scene) point -> this node's space, origin at its bottom-left corner.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- colour -------------------------------------------------------------------------------
    /// Opacity and colour multiply down the tree when cascading is on (the default).
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }

    // --- life cycle ---------------------------------------------------------------------------
    /// Called when the node joins a running scene (or the scene starts running); resumes its
    /// timers, actions and listeners. Overrides must call the base.
    virtual void onEnter();
    /// Called right after onEnter of the whole subtree (there are no scene transitions).
    virtual void onEnterTransitionDidFinish();
    /// Called before onExit, with the node still running.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running scene; pauses its timers, actions and listeners.
    virtual void onExit();
    bool isRunning() const { return m_running; }
    /// Stops every action and timer of this node and its subtree.
    virtual void cleanup();
    /// Holds this node's timers, actions and listeners without leaving the tree.
    void pause();
    void resume();

    // --- actions ------------------------------------------------------------------------------
    /// The node's action manager takes a reference to the action; returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers -------------------------------------------------------------------------------
    /// Calls update(dt) every frame; lower priority runs first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Calls `callback` repeat + 1 times (Scheduler::REPEAT_FOREVER: for ever): first after `delay`
    /// (or after `interval` when delay is 0), then every `interval`. Same key again renews it. Keys
    /// are taken by their text: a timer scheduled again and again with a literal key copies nothing.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, std::string_view key);
    void schedule(const std::function<void(float)>& callback, float interval, std::string_view key);
    /// Every frame.
    void schedule(const std::function<void(float)>& callback, std::string_view key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, std::string_view key);
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;

    // --- drawing ------------------------------------------------------------------------------
    /// Computes the world transform and displayed colour, visits children with z < 0, draws itself,
    /// then visits children with z >= 0. Invisible nodes skip their whole subtree.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Empty here; drawable nodes override it. `worldTransform` maps content space to the scene.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform);

    /// Changes whenever any node gains, loses or reorders a child, so orders derived from the tree
    /// (touch delivery) can be kept until it moves.
    static unsigned long getTreeVersion();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    /// Public so createAutoreleased<T>() can build derived nodes; prefer create().
    Node();

protected:
    /// Recomputes displayed opacity/colour from the parent's (visit does it every frame too).
    void updateDisplayedColors(uint8_t parentOpacity, const Color3B& parentColor);
    void refreshDisplayedColors();

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    Node* m_parent = nullptr;
    Children m_children;
    bool m_reorderDirty = false;
    int m_localZOrder = 0;
    unsigned m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;
    void* m_userData = nullptr;

    Vec2 m_position;
    Vec2 m_anchorPoint{0.5f, 0.5f};
    Size m_contentSize;
    float m_rotation = 0.f;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    bool m_visible = true;
    bool m_drawLast = false;
    bool m_overlayRoot = false;
    bool m_ignoreAnchor = false;

    uint8_t m_opacity = 255;
    uint8_t m_displayedOpacity = 255;
    Color3B m_color;
    Color3B m_displayedColor;
    bool m_cascadeOpacity = true;
    bool m_cascadeColor = true;

    bool m_running = false;
};

} // namespace eng
