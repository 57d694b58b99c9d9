#pragma once
// Round sounds: an effect at the stored effects volume, the way every round sound is played.
#include <string>

namespace audiobridge {
void playEffect(const std::string& file);
}
