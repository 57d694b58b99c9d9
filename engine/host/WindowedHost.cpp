// The windowed start, apart from the headless one so builds and programs without a window need no SDL.
#include "engine/host/EngineHost.h"

#include "engine/platform/SdlView.h"
#include "engine/render/RendererFactory.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"

namespace eng {

bool EngineHost::startWindowed(const HostOptions& options, std::string& error) {
    applyFileRoots(options);
    Clock::useReal();
    auto view = SdlView::create(options.title, options.width, options.height, error);
    if (!view)
        return false;
    auto renderer = createWindowRenderer(view->getWindow());
    if (!renderer) {
        error = "cannot draw into the window; try --headless";
        return false;
    }
    SdlView::installAsDefault(options.width, options.height);
    if (!installView(std::move(view), options, error))
        return false;
    Director::getInstance()->setRenderer(std::move(renderer));
    return true;
}

} // namespace eng
