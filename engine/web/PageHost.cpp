// The start in a web page, apart from the others so only the browser build needs emscripten.
#include "engine/host/EngineHost.h"

#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/web/WebGlRenderer.h"
#include "engine/web/WebView.h"

namespace eng {

bool EngineHost::startInPage(const HostOptions& options, const std::string& selector, std::string& error) {
    applyFileRoots(options);
    Clock::useReal();
    auto renderer = WebGlRenderer::create(selector);
    if (!renderer) {
        error = "this browser gives the page no WebGL";
        return false;
    }
    if (!installView(WebView::create(selector), options, error))
        return false;
    Director::getInstance()->setRenderer(std::move(renderer));
    return true;
}

} // namespace eng
