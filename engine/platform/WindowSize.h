#pragma once
// Asks the window system itself what size a window has. SDL records the size it asked for as soon
// as it requests fullscreen, and a window manager that refuses (or none at all) never corrects it.
struct SDL_Window;

namespace eng {

/// The window's size in pixels as the window system reports it; false when it cannot be asked
/// (not X11, or built without it).
bool realWindowSize(SDL_Window* window, int& w, int& h);

} // namespace eng
