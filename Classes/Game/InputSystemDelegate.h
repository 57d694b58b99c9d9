#pragma once
// How the play layer asks the simulation for a bullet.
#include "engine/base/Types.h"

class InputSystemDelegate {
public:
    virtual ~InputSystemDelegate() = default;
    /// A bullet of `batteryId` from the cannon at `cannon` towards `touch`.
    virtual void onTouchBegan(eng::Vec2 touch, int batteryId, eng::Vec2 cannon, long long owner) = 0;
};
