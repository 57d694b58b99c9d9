#include "engine/runtime/StatsOverlay.h"

#include "engine/runtime/Director.h"

#include "engine/nodes/Label.h"
#include "engine/render/Renderer.h"

#include <cstdio>

namespace eng {

namespace {
int countNodes(const Node* node) {
    int n = 1;
    for (const Node* c : node->getChildren()) n += countNodes(c);
    return n;
}
} // namespace

StatsOverlay::~StatsOverlay() {
    if (m_label) m_label->release();
}

void StatsOverlay::frame(double realSeconds, const Node* scene, const RenderStats& last) {
    m_window += realSeconds;
    ++m_frames;
    if (m_window < 0.25 && !m_text.empty()) return;
    m_fps = m_window > 0.0 ? m_frames / m_window : 0.0;
    const double ms = m_frames > 0 ? m_window * 1000.0 / m_frames : 0.0;
    char line[160];
    std::snprintf(line, sizeof(line), "%.1f fps  %.1f ms  %d nodes  %d draws  %d triangles", m_fps, ms,
                  scene ? countNodes(scene) : 0, last.drawCalls, last.triangles);
    m_text = line;
    m_window = 0.0;
    m_frames = 0;
    if (!m_label) {
        Label* label = Label::createWithSystemFont(m_text, "", 16.f);
        if (!label) return;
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
    if (m_label) m_label->visit(renderer, AffineTransform::IDENTITY);
}

} // namespace eng
