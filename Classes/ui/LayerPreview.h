#pragma once
// Opens one of the round's reward layers on request, for looking at it in a headless screenshot:
// REEFSHOT_OPEN=tasks (the task board now), login:N (the login panel on streak day N, unclaimed)
// levelup (the level-up celebration) or congratulation (a coin reward's popup). Read once, 0.2 s into a
// round; unset, it does nothing.
#include <string>

class FishGameLayer;

namespace layerpreview {
/// The layer the launch asked for (REEFSHOT_OPEN), handed in at start; empty: none.
void setLaunchRequest(const std::string& what);
/// True when a layer was opened in place of the round's own login-reward step.
bool openFromEnvironment(FishGameLayer* playLayer);
} // namespace layerpreview
