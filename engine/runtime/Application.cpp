#include "engine/runtime/Application.h"

#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"

#include <cassert>
#include <chrono>
#include <csignal>
#include <thread>

namespace eng {

namespace {
Application* s_application = nullptr;
volatile std::sig_atomic_t s_quitRequested = 0;

void onTerminationSignal(int sig) {
    if (s_quitRequested) {
        // Asked twice: the player (or the system) does not want to wait for the way out.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    s_quitRequested = 1;
}

std::function<void(bool)>& focusObserver() {
    static std::function<void(bool)> observer;
    return observer;
}
} // namespace

void Application::requestQuit() { s_quitRequested = 1; }

bool Application::isQuitRequested() { return s_quitRequested != 0; }

void Application::quitOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

void Application::setFocusObserver(std::function<void(bool inBackground)> observer) {
    focusObserver() = std::move(observer);
}

Application::Application() {
    assert(!s_application && "only one application per process");
    s_application = this;
}

Application::~Application() {
    if (s_application == this)
        s_application = nullptr;
}

Application* Application::getInstance() { return s_application; }

void Application::enterBackground() {
    if (m_background)
        return;
    m_background = true;
    if (focusObserver())
        focusObserver()(true);
    // A phone may end a backgrounded game without warning: settings still held back go now.
    UserDefault::flushNow();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!m_background)
        return;
    m_background = false;
    if (focusObserver())
        focusObserver()(false);
    applicationWillEnterForeground();
}

int Application::run() {
    if (!applicationDidFinishLaunching())
        return 1;
    Director* director = Director::getInstance();
    using Steady = std::chrono::steady_clock;
    auto nextFrame = Steady::now();
    while (!director->isEnding() && !isQuitRequested()) {
        View* view = director->getView();
        if (view && !view->pollEvents())
            break;
        if (director->isAnimating())
            director->mainLoop();
        // A window is paced to the frame interval; headless runs as fast as it can. With the loop
        // stopped (background) only events are pumped, a few times a second.
        const bool paced = view && !view->isHeadless();
        if (paced || !director->isAnimating()) {
            const double wait = director->isAnimating() ? director->getAnimationInterval() : 0.05;
            nextFrame += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(wait));
            const auto now = Steady::now();
            if (nextFrame < now)
                nextFrame = now; // fell behind: no burst of catch-up frames
            std::this_thread::sleep_until(nextFrame);
        }
    }
    s_quitRequested = 0; // honoured: a later loop in this process starts afresh
    return 0;
}

} // namespace eng
