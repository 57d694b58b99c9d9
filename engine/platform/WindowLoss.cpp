#include "engine/platform/WindowLoss.h"

#include <SDL.h>
#include <atomic>
// Kept out of every other file: Xlib defines macros (None, Status, ...) that clash with ours.
#if defined(REEFSHOT_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace eng {

namespace {
std::atomic<bool> g_lost{false};
#if defined(REEFSHOT_HAVE_X11)
SDL_Window* g_window = nullptr;
XErrorHandler g_previous = nullptr;

// The system window behind ours now: SDL may replace it when a renderer is made for it.
unsigned long currentWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return g_window && SDL_GetWindowWMInfo(g_window, &info) && info.subsystem == SDL_SYSWM_X11
               ? info.info.x11.window
               : 0;
}

int onXError(Display* display, XErrorEvent* event) {
    // An error about our window, or any once it is gone (its drawing resources follow it).
    if (g_lost || (event && event->resourceid != 0 && event->resourceid == currentWindow())) {
        g_lost = true;
        return 0;
    }
    return g_previous ? g_previous(display, event) : 0;
}
#endif
} // namespace

void watchForWindowLoss(SDL_Window* window) {
#if defined(REEFSHOT_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    g_window = window;
    XErrorHandler previous = XSetErrorHandler(&onXError);
    if (previous != &onXError)
        g_previous = previous;
#else
    (void)window;
#endif
}

bool windowWasLost() { return g_lost; }

void drainWindowErrors() {
#if defined(REEFSHOT_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (g_window && SDL_GetWindowWMInfo(g_window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
#endif
}

} // namespace eng
