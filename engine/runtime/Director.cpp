#include "engine/runtime/Director.h"

#include "engine/base/Ref.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameStats.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/StatsOverlay.h"
#include "engine/runtime/View.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace eng {

namespace {
Director* s_director = nullptr;
} // namespace

Director* Director::getInstance() {
    if (!s_director)
        s_director = new Director();
    return s_director;
}

void Director::destroyInstance() {
    if (!s_director)
        return;
    Director* d = s_director;
    // Nodes reach the director while they die, so tear the tree down while it still exists.
    if (d->m_nextScene) {
        d->m_nextScene->release();
        d->m_nextScene = nullptr;
    }
    if (d->m_runningScene) {
        Scene* scene = d->m_runningScene;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        d->m_runningScene = nullptr;
        scene->release();
    }
    d->m_stats.reset();
    AutoreleasePool::getInstance()->clear();
    d->m_actionManager->removeAllActions();
    d->m_scheduler->unscheduleAll();
    d->m_eventDispatcher->removeAllEventListeners();
    AutoreleasePool::getInstance()->clear();
    delete d;
    s_director = nullptr;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    if (scene == m_nextScene)
        return;
    scene->retain();
    if (m_nextScene)
        m_nextScene->release();
    m_nextScene = scene;
}

void Director::setNextScene() {
    if (!m_nextScene)
        return;
    Scene* old = m_runningScene;
    Scene* incoming = m_nextScene;
    m_nextScene = nullptr;
    // Touches in progress belonged to the old scene's listeners.
    m_eventDispatcher->cancelAllTouches();
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    m_runningScene = incoming;
    if (old)
        old->release();
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::setView(std::unique_ptr<View> view) { m_view = std::move(view); }

void Director::setDesignResolutionSize(float width, float height) {
    // Fixed height: the design height fills the screen and the width the game lays out against
    // follows the screen's aspect, so every edge-anchored button lands on the screen.
    const Size frame = m_view ? m_view->getFrameSize() : Size();
    if (frame.width > 0.f && frame.height > 0.f && height > 0.f)
        width = height * frame.width / frame.height;
    m_designSize = Size(width, height);
    if (m_renderer)
        m_renderer->setDesignSize(m_designSize);
    if (m_runningScene)
        m_runningScene->setContentSize(m_designSize);
}

Size Director::getFrameSize() const {
    if (m_view)
        return m_view->getFrameSize();
    return m_designSize;
}

// The design already follows the screen's aspect, and a screen that changes shape later shows the
// whole design with bars, so all of it is always visible.
Size Director::getVisibleSize() const { return m_designSize; }

Vec2 Director::getVisibleOrigin() const { return Vec2(0.f, 0.f); }

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    m_renderer = std::move(renderer);
    if (m_renderer)
        m_renderer->setDesignSize(m_designSize);
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0)
        m_animationInterval = seconds;
}

void Director::stopAnimation() { m_animating = false; }

void Director::startAnimation() {
    if (!m_animating)
        Clock::resetFrameTimer();
    m_animating = true;
}

int Director::addBeforeSchedulerHook(std::function<void(float)> hook) {
    const int id = m_nextHookId++;
    m_hooks.push_back(std::make_unique<Hook>(Hook{id, std::move(hook)}));
    return id;
}

// The captures go at once (their owner may be dying), except for the hook that is running: its
// captures must outlive its own call, so that one lets go when it returns.
void Director::removeBeforeSchedulerHook(int id) {
    for (auto& h : m_hooks)
        if (h->id == id) {
            h->removed = true;
            if (h.get() != m_runningHook)
                h->fn = nullptr;
        }
}

namespace {
// Far outside any screen, yet small enough for the physics and the maths behind aiming.
constexpr float kFarthestTouch = 1e6f;

float boundedCoordinate(float v) {
    if (std::isnan(v))
        return 0.f;
    return std::max(-kFarthestTouch, std::min(v, kFarthestTouch));
}
} // namespace

void Director::queueTouch(TouchPhase phase, int touchId, const Vec2& designLocation) {
    // Clamped rather than dropped, so a touch's phases stay paired.
    const Vec2 at(boundedCoordinate(designLocation.x), boundedCoordinate(designLocation.y));
    m_input.push_back({true, phase, touchId, at, KeyCode::None, false});
}

void Director::queueKey(KeyCode code, bool pressed) {
    m_input.push_back({false, TouchPhase::Began, 0, Vec2(), code, pressed});
}

void Director::dispatchQueuedInput() {
    // Handlers may queue more input; that waits for the next frame.
    m_inputInFlight.clear();
    m_inputInFlight.swap(m_input);
    for (const InputRecord& r : m_inputInFlight) {
        if (r.isTouch)
            m_eventDispatcher->dispatchTouch(r.phase, r.id, r.location);
        else
            m_eventDispatcher->dispatchKey(r.key, r.pressed);
    }
    m_inputInFlight.clear();
}

void Director::mainLoop() {
    FrameStats& stats = FrameStats::get();
    stats.beginFrame();
    {
        FramePhaseTimer input(FramePhase::Input);
        m_deltaTime = Clock::tickFrame(m_animationInterval);
        setNextScene();
        dispatchQueuedInput();
        // Hooks may add or remove hooks; run the ones present at the start of the frame.
        const size_t hookCount = m_hooks.size();
        for (size_t i = 0; i < hookCount && i < m_hooks.size(); ++i) {
            Hook* hook = m_hooks[i].get();
            if (hook->removed || !hook->fn)
                continue;
            Hook* outer = m_runningHook;
            m_runningHook = hook;
            hook->fn(m_deltaTime);
            m_runningHook = outer;
            if (hook->removed)
                hook->fn = nullptr;
        }
        m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(),
                                     [](const std::unique_ptr<Hook>& h) { return h->removed; }),
                      m_hooks.end());
    }
    {
        FramePhaseTimer update(FramePhase::Update);
        m_scheduler->update(m_deltaTime);
        m_actionManager->update(m_deltaTime);
    }
    if (m_drawingEnabled)
        drawScene();
    {
        FramePhaseTimer update(FramePhase::Update);
        AutoreleasePool::getInstance()->clear();
        UserDefault::writePendingIfDue();
    }
    stats.endFrame();
}

void Director::drawScene() {
    if (!m_renderer)
        return;
    {
        FramePhaseTimer draw(FramePhase::Draw);
        m_renderer->beginFrame(m_clearColor);
        if (m_runningScene)
            m_runningScene->visit(*m_renderer, AffineTransform::IDENTITY);
        if (m_displayStats) {
            if (!m_stats)
                m_stats = std::make_unique<StatsOverlay>();
            // Real time, not the game clock: the line is about how fast this machine draws.
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            m_stats->frame(m_lastStatsTime > 0.0 ? now - m_lastStatsTime : 0.0, m_runningScene,
                           m_renderer->getLastFrameStats());
            m_lastStatsTime = now;
            m_stats->draw(*m_renderer);
        }
    }
    FramePhaseTimer present(FramePhase::Present);
    m_renderer->endFrame();
}

} // namespace eng
