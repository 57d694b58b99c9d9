#pragma once
// What a collidable entity's body is made from, kept in one block: a body definition, its one
// fixture and the shapes that fixture may take. Blocks are reused, so a shot or a net makes none.
#include "Game/Pooled.h"

#include <box2d/box2d.h>

struct CollidableParts : pooled::Pooled<CollidableParts> {
    b2BodyDef body;
    b2FixtureDef fixture;
    b2PolygonShape polygon;
    b2CircleShape circle;
};
