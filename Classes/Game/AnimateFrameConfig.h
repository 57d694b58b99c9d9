#pragma once
// Fish swimming animations: frame count and total duration per animation number.
#include <map>
#include <string>
#include <utility>

class AnimateFrameConfig {
public:
    virtual ~AnimateFrameConfig() = default;

    /// Counts the frames of "animation/fish_1000.plist" ... "animation/fish_1020.plist". Always true:
    /// a missing or unreadable list counts 0 frames (and is logged by name).
    bool init();
    /// (frame count, total seconds); an unknown number is added as (0, 0).
    std::pair<int, float>& operator[](int animationNumber) { return m_frames[animationNumber]; }
    size_t size() const { return m_frames.size(); }

private:
    std::map<int, std::pair<int, float>> m_frames;
};
