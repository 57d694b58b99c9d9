#include "engine/platform/WindowSize.h"

#include <SDL.h>
// Kept out of every other file: Xlib defines macros (None, Status, ...) that clash with ours.
#if defined(REEFSHOT_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace eng {

bool realWindowSize(SDL_Window* window, int& w, int& h) {
#if defined(REEFSHOT_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
            w = attributes.width;
            h = attributes.height;
            return true;
        }
    }
#endif
    (void)window;
    (void)w;
    (void)h;
    return false;
}

} // namespace eng
