#pragma once

#include <string>

#include "Synth.h"

namespace soundgen {

// Encodes a buffer to a constant-bit-rate MP3 file. The file carries an Info tag with the encoder
// delay and padding, so gapless players loop the music without a hole.
bool writeMp3(const Buffer& buffer, const std::string& path, int kbps);

} // namespace soundgen
