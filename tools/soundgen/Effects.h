#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Effect {
    std::string path; // relative to the resource root
    Buffer sound;
};

// Every effect the game plays, mono, each already at its intended loudness.
std::vector<Effect> renderEffects();

} // namespace soundgen
