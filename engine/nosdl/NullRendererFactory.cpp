// Without SDL every renderer is the null one: frames are counted and laid out, nothing is shown.
#include "engine/render/RendererFactory.h"

#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"

namespace eng {

std::unique_ptr<Renderer> createWindowRenderer(SDL_Window*) {
    logWarning("render", "Renderer: this build has no window renderer");
    return nullptr;
}

std::unique_ptr<Renderer> createOffscreenRenderer(int pixelW, int pixelH) {
    return std::make_unique<NullRenderer>(pixelW, pixelH);
}

std::unique_ptr<Renderer> createNullRenderer(int pixelW, int pixelH) {
    return std::make_unique<NullRenderer>(pixelW, pixelH);
}

} // namespace eng
