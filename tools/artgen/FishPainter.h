#pragma once
// Paints a fish figure: fins, tail, shaded body, markings and eyes.
#include "FishFigure.h"

namespace artgen {

// phase drives the parts that move on their own (lure, sparkle); (ox, oy) is where fish space's origin lands
// on the surface.
void paintFish(cairo_t* cr, const FishKind& kind, const FishFigure& fig, double phase, double ox, double oy);

} // namespace artgen
