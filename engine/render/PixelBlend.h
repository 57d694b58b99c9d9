#pragma once
// Drawing one row of a picture onto another at one texel a pixel, as the software renderer blends:
// straight alpha, the colour multiplied in first, integer arithmetic to the byte.
#include "engine/base/Types.h"

#include <cstdint>

namespace eng {

/// Blends `count` RGBA8 pixels of `src` over `dst`, each source pixel first multiplied by `tint`;
/// additive adds the weighted source and leaves the destination's alpha as it is.
void blendRow(const uint8_t* src, uint8_t* dst, int count, const Color4B& tint, bool additive);

} // namespace eng
