#pragma once
// The root of a screen: a full-window layer that the director runs.
#include "engine/scene/Layer.h"

namespace eng {

class Scene : public Layer {
public:
    static Scene* create();
    Scene() = default;
};

} // namespace eng
