#pragma once
// The outline of one fish in one pose: body, tail, fins and the spine they hang on. Fish space has
// the snout at the top (y grows towards the tail), since the game turns sprites drawn nose-up.
#include "FishKinds.h"
#include "Geometry.h"

namespace artgen {

struct FishFigure {
    std::vector<V> spine, normal; // body samples from snout (0) to tail stalk (last)
    std::vector<double> width;    // half-widths at the samples
    Poly body;                    // main body outline
    std::vector<Poly> bodyParts;  // hammer, bill, turtle head: filled like the body
    Poly tail;                    // empty for kinds without a tail fin
    std::vector<Poly> fins;       // drawn under the body
    std::vector<Poly> topFins;    // drawn over the body (a shark's dorsal fin)
    V eyes[2];
    double eyeRadius = 2;

    // Spine sample at body fraction u (0 snout, 1 tail stalk).
    V at(double u) const;
    V normalAt(double u) const;
    double widthAt(double u) const;
};

// phase in [0, 1) is the point of the swimming cycle; swing 0 gives the straight resting pose.
FishFigure buildFigure(const FishKind& kind, double phase, double swing);

} // namespace artgen
