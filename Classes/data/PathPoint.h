#pragma once
#include <cstdint>

/// One point of a fish's path, in design points; `time` is the due time in milliseconds on the game
/// clock (0 for the points the path loaders read; the spawners fill it).
struct PathPoint {
    float x = 0.0f;
    float y = 0.0f;
    int64_t time = 0;
};
