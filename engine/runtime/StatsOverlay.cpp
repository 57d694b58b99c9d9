/*
 * Adds up frame time and frame count in frame(), turns them into one line of text about every
 * quarter second, and shows it through a label that draw() visits directly, outside the scene
 * tree. The label is made at the first refresh, so draw() does nothing before then. The node count
 * walks the whole scene, and doing it at refreshes alone spares the frames in between.
 */
#include "engine/runtime/StatsOverlay.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/FrameStats.h"

#include "engine/nodes/Label.h"
#include "engine/render/Renderer.h"

#include <cstdio>

namespace eng {

namespace {
int countNodes(const Node* node) {
    int n = 1;
    for (const Node* c : node->getChildren())
        n += countNodes(c);
    return n;
}
} // namespace

StatsOverlay::~StatsOverlay() {
    if (m_label)
        m_label->release();
}

void StatsOverlay::frame(double realSeconds, const Node* scene, const RenderStats& last) {
    m_window += realSeconds;
    ++m_frames;
    // Empty text lets the very first call through, so the line need not wait for a full window.
    if (m_window < 0.25 && !m_text.empty())
        return;
    // An average over the window: 13 frames of 0.02 s give 13 / 0.26 = 50 fps. A zero window
    // yields 0 instead of a division by zero.
    m_fps = m_window > 0.0 ? m_frames / m_window : 0.0;
    // Work time, not the paced interval (always one frame interval): the headroom is what matters.
    const FrameStats& stats = FrameStats::get();
    const double work = stats.last().work * 1000.0;
    const double p99 = stats.workPercentile(0.99, kP99Frames) * 1000.0;
    char line[200];
    std::snprintf(line, sizeof(line),
                  "work %.2f ms  p99 %.2f ms (5 s)  %lld allocs  %.0f fps  %d nodes  %d draws", work, p99,
                  stats.last().allocations, m_fps, scene ? countNodes(scene) : 0, last.drawCalls);
    m_text = line;
    m_window = 0.0;
    m_frames = 0;
    // If creation fails, m_label stays null and the next refresh tries again.
    if (!m_label) {
        Label* label = Label::createWithSystemFont(m_text, "", 16.f);
        if (!label)
            return;
        label->enableOutline(Color4B(0, 0, 0, 255), 1);
        // Top centre: the game keeps its counters in the corners and along the bottom.
        label->setAnchorPoint(Vec2(0.5f, 1.f));
        label->retain();
        m_label = label;
    } else {
        static_cast<Label*>(m_label)->setString(m_text);
    }
    const Size win = Director::getInstance()->getWinSize();
    m_label->setPosition(win.width * 0.5f, win.height - 4.f);
}

void StatsOverlay::draw(Renderer& renderer) {
    if (m_label)
        m_label->visit(renderer, AffineTransform::IDENTITY);
}

} // namespace eng
