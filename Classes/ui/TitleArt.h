#pragma once
// The picture the title and loading scenes share: sea background number n with the turning cloud,
// the globe and the logo on it.
namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace titleart {
/// Adds the background to `parent`, centred on the window; never null (an empty sprite when the
/// image is missing).
eng::Sprite* addBackground(eng::Node* parent, int number);
} // namespace titleart
