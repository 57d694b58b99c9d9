#pragma once
// Notices the window being destroyed from outside (another program closing it under us, as
// `xdotool windowclose` does). Xlib's own answer to the errors that follow is to end the process
// at once, with no save; here they mark the window lost, and the loop closes as for any close.
struct SDL_Window;

namespace eng {

/// Starts watching `window` (once its system window exists). Does nothing off X11.
void watchForWindowLoss(SDL_Window* window);
/// True once the window system has said the window is gone.
bool windowWasLost();
/// Takes in the errors still on their way about a lost window, while they are ours to ignore.
void drainWindowErrors();

} // namespace eng
