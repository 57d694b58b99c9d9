#pragma once
// The help screen (F1 on the desktop, "?" in the settings drawer): the controls and a guide to the
// fish of the room. A modal layer like the others: it swallows touches and the back key closes it;
// while it is open the game's clock stands still, so the round waits for the player.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ui/CommonLayer.h"
#include "ui/LayerOrder.h"

namespace eng {
class Label;
class Node;
} // namespace eng

class HelpLayer : public CommonLayer {
public:
    static constexpr int kTag = layerorder::kHelpTag;

    static HelpLayer* create();
    bool init() override;

    /// Opens the help over the running scene, or closes it when it is already open. Returns the
    /// layer opened, null when it was closed or there is no scene with a layer stack.
    static HelpLayer* toggle();

    /// The panel and the dim, for the layout checks.
    eng::Node* getPanel() const { return m_panel; }

    void onEnter() override;
    void onExit() override;
    /// Lays the text column out again after drawing: a label first drawn at the window's pixel
    /// scale may wrap into more lines than it measured at creation.
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentTransform) override;

private:
    HelpLayer() = default;
    // create() builds it through createAutoreleased, which needs the constructor.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    /// Lines of `keys` under a heading, in the text column.
    void addSection(const char* heading, std::initializer_list<const char*> keys, float x, float width,
                    float size);
    /// Stacks the text column's headings and lines from the top, each below the one before.
    void layOutColumn();
    void addFishGuide(float x, float top, float width, float bottom);

    eng::Node* m_panel = nullptr;
    bool m_holdingClock = false;
    float m_columnTop = 0.f;
    std::vector<std::pair<eng::Node*, float>> m_column; // label, gap above it
};
