#pragma once
// Spawn records: one fish to create, with the timed points of its route. Times are milliseconds
// on the game clock (CommonGlobal::getServerTime()) at which the fish is due at each point.
#include "Game/FishPath.h"
#include "data/PathPoint.h"

#include <cstdint>
#include <vector>

struct Route {
    float x = 0.f;
    float y = 0.f;
    int64_t time = 0;
};

struct Fish {
    int32_t serial = 0;
    int32_t kind = 0;          ///< fish kind id (four digits), the key of the fish look table
    float delay = 0.f;         ///< seconds; only the scene's pending lists read it
    std::vector<Route> routes; ///< in travel order
};
