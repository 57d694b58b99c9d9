#pragma once
// What runs when the program ends (the round summary, final saves): whoever needs a last word adds
// a hook, and the program's one way out runs them, whichever way it ended.
#include <functional>

/// Runs when the main loop has ended, in the order added, before the engine is torn down.
void addExitHook(std::function<void()> hook);
/// Runs every hook once (hooks added while running run too), then forgets them.
void runExitHooks();
