#pragma once
// The application: one instance per process, told when launching has finished and when it goes
// to the background or comes back. run() drives the frame loop through the installed view.
#include <functional>

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    /// Launches, then loops until Director::end() or the window closes: pump events, run a frame
    /// while animating, wait for the next frame unless headless. Returns the process exit code
    /// (1 when launching failed).
    int run();

    /// Asks the loop to end after the current frame, as closing the window does. Safe to call from a
    /// signal handler.
    static void requestQuit();
    static bool isQuitRequested();
    /// SIGTERM, SIGINT and SIGHUP end the loop through requestQuit(), so the program leaves the way a
    /// closed window does (saving on its way out); a second one ends the process at once.
    static void quitOnTerminationSignals();

    /// The platform reports focus changes here; the calls are idempotent.
    void enterBackground();
    void enterForeground();
    /// Told of every real focus change, as it happens (a session recorder); null to stop.
    static void setFocusObserver(std::function<void(bool inBackground)> observer);

private:
    bool m_background = false;
};

} // namespace eng
