#pragma once
// A scene with one of every drawing node, on placeholder art made in code: for eyeballing the
// drawing layer headless (the desktop's demo mode and a test render it to a PNG).
namespace eng {

class Scene;

/// Builds the scene (auto-released); needs no resource files.
Scene* createDemoScene();

} // namespace eng
