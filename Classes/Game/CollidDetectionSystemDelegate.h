#pragma once
class b2World;

/// Gives access to the physics world in which every colliding entity has a body.
class CollidDetectionSystemDelegate {
public:
    virtual ~CollidDetectionSystemDelegate() = default;
    virtual b2World* getb2World() = 0;
};
