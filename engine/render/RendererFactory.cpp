/*
 * Hides the concrete backends behind the Renderer interface, so callers need not include their
 * headers. The two SDL creators can return null and must be checked.
 */
#include "engine/render/RendererFactory.h"

#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"

namespace eng {

std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window) {
    return SdlRenderer::createForWindow(window);
}

std::unique_ptr<Renderer> createOffscreenRenderer(int pixelW, int pixelH) {
    return SdlRenderer::createOffscreen(pixelW, pixelH);
}

std::unique_ptr<Renderer> createNullRenderer(int pixelW, int pixelH) {
    return std::make_unique<NullRenderer>(pixelW, pixelH);
}

} // namespace eng
