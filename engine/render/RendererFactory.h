#pragma once
// The three drawing backends; the caller installs the one it made (Director::setRenderer).
#include "engine/render/Renderer.h"

#include <memory>

struct SDL_Window;

namespace eng {

/// Hardware (or SDL's fallback) renderer on a window; null, with a log line, when SDL refuses.
std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window);
/// Software renderer on an offscreen surface: works with no display and no video driver.
std::unique_ptr<Renderer> createOffscreenRenderer(int pixelW, int pixelH);
/// Counts what would be drawn; for unit tests.
std::unique_ptr<Renderer> createNullRenderer(int pixelW = 960, int pixelH = 640);

} // namespace eng
