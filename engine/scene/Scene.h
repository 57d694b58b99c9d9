#pragma once
// The root of a screen: sized to the window (design size), placed at the origin.
#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    Scene() = default;
};

} // namespace eng
