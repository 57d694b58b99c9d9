#pragma once
// How a nine-patch cuts its picture and where each piece lands: corners keep their size, edges stretch
// one way, the centre both. When the target is smaller than the two caps together, the caps shrink in
// proportion instead of overlapping.
#include "engine/base/Types.h"

#include <vector>

namespace eng {

struct NinePatchSlice {
    Rect dest;            ///< in the node, points, y up
    float u0, v0, u1, v1; ///< picture fractions, v up
};

/// `capInsets` is the stretchable centre in picture points measured from the top left (as an image
/// editor shows it); Rect::ZERO (or one outside the picture) means the middle third.
std::vector<NinePatchSlice> layoutNinePatch(const Size& picture, const Rect& capInsets, const Size& target);
/// The same into `out` (cleared first), so a node drawing every frame reuses one buffer.
void layoutNinePatch(const Size& picture, const Rect& capInsets, const Size& target,
                     std::vector<NinePatchSlice>& out);

/// The insets actually used for `capInsets` on a picture of that size.
Rect effectiveCapInsets(const Size& picture, const Rect& capInsets);

} // namespace eng
