#pragma once
// A scene with one of every drawing node, on placeholder art made in code: for eyeballing the
// drawing layer headless (a test renders it to a PNG).
namespace eng {

class Scene;

/// Builds the scene (auto-released); needs no resource files.
Scene* createDemoScene();

} // namespace eng
