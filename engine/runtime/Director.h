#pragma once
// Runs the frame loop: the running scene, the design resolution, the frame interval and the order
// of one frame: clock tick -> queued input -> before-scheduler hooks -> scheduler -> actions ->
// visit/draw -> autorelease pool drain.
#include "engine/base/Types.h"
#include "engine/runtime/EventDispatcher.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class StatsOverlay;
class View;

class Director {
public:
    static Director* getInstance();
    /// Drops the scene, renderer, view and every timer/action/listener (tests start afresh with it).
    static void destroyInstance();
    ~Director();

    // --- scenes ---
    /// The first scene; it starts running (onEnter) at once.
    void runWithScene(Scene* scene);
    /// The new scene takes over at the start of the next frame: the old one gets onExit and
    /// clean-up and loses the director's reference then.
    void replaceScene(Scene* scene);
    /// The scene on screen (the incoming one once it has taken over).
    Scene* getRunningScene() const { return m_runningScene; }

    // --- display ---
    void setView(std::unique_ptr<View> view);
    View* getView() const { return m_view.get(); }
    /// Fixed-height policy: the design height fills the screen height and the visible width follows
    /// the screen's aspect ratio, centred on the design width (never wider than the design: the
    /// renderer letterboxes, so on a desktop window the whole design stays on screen).
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return m_designSize; }
    /// The window's size in design points (the design resolution).
    Size getWinSize() const { return m_designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// The output size in pixels (from the view; the design size without one).
    Size getFrameSize() const;
    void setContentScaleFactor(float scale) { m_contentScale = scale; }
    float getContentScaleFactor() const { return m_contentScale; }
    /// A statistics line over the scene (frames per second, nodes, draw calls).
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }

    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return m_renderer.get(); }
    /// Off: frames run their logic but draw nothing (headless simulations, where drawing would cost
    /// most of the time); drawFrame() still draws on demand, e.g. for a final screenshot.
    void setDrawingEnabled(bool on) { m_drawingEnabled = on; }
    bool isDrawingEnabled() const { return m_drawingEnabled; }
    /// Draws the running scene once through the renderer, without running any frame logic.
    void drawFrame() { drawScene(); }

    // --- frame loop ---
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    /// Background: frames stop (the loop keeps pumping events); foreground: they start again.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    /// Ends the main loop after the current frame.
    void end() { m_ending = true; }
    bool isEnding() const { return m_ending; }
    /// One frame. The platform loop calls it every frame interval while animating.
    void mainLoop();
    /// The dt of the frame in progress (or the last one).
    float getDeltaTime() const { return m_deltaTime; }

    /// Per-frame callbacks run after input and before the scheduler (the game's event queue);
    /// returns an id for removal. Removal from inside a hook is safe.
    int addBeforeSchedulerHook(std::function<void(float)> hook);
    void removeBeforeSchedulerHook(int id);

    // --- input, queued by the platform and delivered at the start of the next frame ---
    void queueTouch(TouchPhase phase, int touchId, const Vec2& designLocation);
    void queueKey(KeyCode code, bool pressed);

    /// Input queued and not yet delivered, in arrival order (a session recorder reads what the
    /// platform added).
    struct InputRecord {
        bool isTouch;
        TouchPhase phase;
        int id;
        Vec2 location;
        KeyCode key;
        bool pressed;
    };
    const std::vector<InputRecord>& pendingInput() const { return m_input; }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }

private:
    Director();
    void setNextScene();
    void dispatchQueuedInput();
    void drawScene();

    struct Hook {
        int id;
        std::function<void(float)> fn;
        bool removed = false;
    };

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::unique_ptr<View> m_view;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<StatsOverlay> m_stats;
    double m_lastStatsTime = 0.0;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    Size m_designSize{960.f, 640.f};
    float m_contentScale = 1.f;
    bool m_displayStats = false;
    bool m_drawingEnabled = true;
    Color4B m_clearColor{0, 0, 0, 255};
    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_ending = false;
    float m_deltaTime = 0.f;
    std::vector<InputRecord> m_input;
    std::vector<InputRecord> m_inputInFlight;   ///< swapped with m_input each frame, both keep their room
    std::vector<std::unique_ptr<Hook>> m_hooks; ///< boxed: a running hook stays put while others are added
    Hook* m_runningHook = nullptr;
    int m_nextHookId = 1;
};

} // namespace eng
