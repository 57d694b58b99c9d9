#include "platform/ExitHooks.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& exitHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

void addExitHook(std::function<void()> hook) {
    if (hook)
        exitHooks().push_back(std::move(hook));
}

void runExitHooks() {
    // A hook may add another; run until none is left, each once.
    auto& hooks = exitHooks();
    for (size_t i = 0; i < hooks.size(); ++i) {
        auto hook = hooks[i];
        hook();
    }
    hooks.clear();
}
