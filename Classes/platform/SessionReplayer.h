#pragma once
// Plays a recorded session again: a headless view of the recorded window size that, before each
// frame, hands the director that frame's recorded input and focus changes and sets its exact time
// step; after the last frame the loop ends.
#include <memory>

#include "engine/runtime/View.h"
#include "platform/SessionFile.h"

/// The view for the replay of `session` (which must outlive it).
std::unique_ptr<eng::View> createReplayView(const Session& session);
