#pragma once
// The statistics line drawn over the scene while the director's stats display is on (F3 on the
// desktop): the last frame's work time, its 99th percentile over the last five seconds, the last
// frame's heap allocations, frames per second, nodes and draw calls.
#include "engine/base/Types.h"

#include <cstddef>
#include <string>

namespace eng {

class Node;
class Renderer;
struct RenderStats;

class StatsOverlay {
public:
    StatsOverlay() = default;
    ~StatsOverlay();
    StatsOverlay(const StatsOverlay&) = delete;
    StatsOverlay& operator=(const StatsOverlay&) = delete;

    /// Called once per frame with the frame's real duration; the text is refreshed a few times a second.
    void frame(double realSeconds, const Node* scene, const RenderStats& lastFrame);
    /// Draws the line at the bottom-left corner of the design area.
    void draw(Renderer& renderer);

    static constexpr size_t kP99Frames = 300;

private:
    Node* m_label = nullptr;
    std::string m_text;
    double m_window = 0.0;
    int m_frames = 0;
    double m_fps = 0.0;
};

} // namespace eng
