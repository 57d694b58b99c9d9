#pragma once
// A plain container for the sea background and its decorations; it draws nothing itself.
#include "engine/scene/Node.h"

namespace eng {

class GridNode : public Node {
public:
    static GridNode* create() { return createAutoreleased<GridNode>(); }
    GridNode() = default;
};

} // namespace eng
