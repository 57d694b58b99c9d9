/*
 * Picks the display: the installed factory is tried first, and a missing factory or a null result
 * falls back to a 1136 x 640 headless view, so callers get a view either way.
 */
#include "engine/runtime/View.h"

#include "engine/base/Log.h"

namespace eng {

namespace {
View::Factory s_factory = nullptr;
} // namespace

void View::setFactory(Factory factory) { s_factory = factory; }

std::unique_ptr<View> View::create(const std::string& title) {
    if (s_factory) {
        if (auto view = s_factory(title))
            return view;
    }
    logInfo("engine", "no display available for \"%s\"; running headless", title.c_str());
    return std::make_unique<HeadlessView>(Size(1136.f, 640.f));
}

} // namespace eng
