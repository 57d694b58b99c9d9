#include "Game/AnimateFrameConfig.h"

#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"

#include <cstdio>

namespace {
// Seconds per full swim cycle of animations 1000..1020, tuned by eye against the art.
const float kDurations[21] = {1.33f, 1.33f, 1.33f, 1.33f, 1.33f, 1.33f, 0.93f, 0.6f,  1.33f, 1.33f, 1.33f,
                              0.66f, 0.73f, 1.0f,  1.33f, 0.73f, 0.76f, 0.63f, 1.03f, 1.5f,  1.0f};
constexpr int kMaxFrames = 99;
} // namespace

bool AnimateFrameConfig::init() {
    for (int i = 0; i <= 20; ++i) {
        const int number = 1000 + i;
        char name[100];
        std::snprintf(name, sizeof name, "animation/fish_%4d.plist", number);
        eng::ValueMap dict = eng::PlistReader::readFile(name);
        int count = 0;
        auto frames = dict.find("frames");
        if (frames != dict.end())
            count = static_cast<int>(frames->second.asValueMap().size());
        else
            eng::logWarning("data", "frame list %s has no \"frames\" dictionary; fish %d has no animation",
                            name, number);
        // Frames are numbered with two digits; a list claiming more is damaged, and each frame
        // becomes an animation step the fish keeps for the whole round.
        if (count > kMaxFrames) {
            eng::logWarning("data", "frame list %s: %d frames, only the first %d are animated", name, count,
                            kMaxFrames);
            count = kMaxFrames;
        }
        m_frames[number] = {count, kDurations[i]};
    }
    return true;
}
