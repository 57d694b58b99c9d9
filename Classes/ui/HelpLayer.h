#pragma once
// The help screen (F1 on the desktop, "?" in the settings drawer): the controls and a guide to the
// fish of the room. A modal layer like the others: it swallows touches, the back key closes it,
// and the round goes on behind it.
#include <string>

#include "ui/CommonLayer.h"

namespace eng {
class Label;
class Node;
} // namespace eng

class HelpLayer : public CommonLayer {
public:
    static constexpr int kTag = 9919;

    static HelpLayer* create();
    bool init() override;

    /// Opens the help over the running scene, or closes it when it is already open. Returns the
    /// layer opened, null when it was closed or there is no scene with a layer stack.
    static HelpLayer* toggle();

    /// The panel and the dim, for the layout checks.
    eng::Node* getPanel() const { return m_panel; }

private:
    HelpLayer() = default;
    // create() builds it through createAutoreleased, which needs the constructor.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    void addControls(float x, float top, float width);
    void addFishGuide(float x, float top, float width, float bottom);

    eng::Node* m_panel = nullptr;
};
