/*
 * Builds the bolt's polyline by recursively pushing midpoints sideways, with one generator passed
 * by reference through the whole recursion so a seed fixes the path.
 */
#include "engine/nodes/LightningPath.h"

#include <algorithm>

namespace eng {

namespace {
struct Rng {
    uint32_t s;
    float next11() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967295.f) * 2.f - 1.f;
    }
};

void split(const Vec2& a, const Vec2& b, float disp, float detail, Rng& rng, std::vector<Vec2>& out,
           int depth) {
    Vec2 d = b - a;
    // The depth limit caps the path at 8192 segments. Only b is stored, as a is already in the
    // list.
    if (depth > 12 || d.length() < std::max(1.f, detail)) {
        out.push_back(b);
        return;
    }
    Vec2 normal = Vec2(-d.y, d.x).normalized();
    Vec2 mid = (a + b) * 0.5f + normal * (disp * rng.next11());
    split(a, mid, disp * 0.5f, detail, rng, out, depth + 1);
    split(mid, b, disp * 0.5f, detail, rng, out, depth + 1);
}
} // namespace

std::vector<Vec2> makeLightningPath(const Vec2& from, const Vec2& to, float displacement, float detail,
                                    uint32_t seed) {
    std::vector<Vec2> out;
    out.push_back(from);
    // Xorshift would stay at zero forever from a zero state.
    Rng rng{seed ? seed : 1u};
    split(from, to, displacement, detail, rng, out, 0);
    return out;
}

} // namespace eng
