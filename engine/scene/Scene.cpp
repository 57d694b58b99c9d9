/*
 * Creates scenes the way Layer creates layers, adding no setup.
 */
#include "engine/scene/Scene.h"

namespace eng {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

} // namespace eng
