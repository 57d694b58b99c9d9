#pragma once
// A full-window container node, sized to the window (design size) and placed at the origin; scenes,
// modal layers and play layers derive from it.
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    Layer() = default;
};

} // namespace eng
