#pragma once
// Small pieces the reward layers share: panels stretched from their centre pixel, pictures that
// may live in a sheet or a file, and the coin-reward texts.
#include <string>

#include "engine/base/Types.h"

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace rewardart {
/// A nine-patch of `file` whose stretchable part is the 1 x 1 centre; a plain node if missing.
eng::Node* centrePanel(const std::string& file, const eng::Size& size);
/// The sprite frame `name`, or the image file of that name when no sheet holds it.
eng::Sprite* frameOrFile(const std::string& name);
/// "congratu <amount> coin", the message of every coin reward.
std::string coinMessage(long long amount);
} // namespace rewardart
