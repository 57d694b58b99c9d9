#include "engine/render/PixelBlend.h"

namespace eng {

namespace {

// x / 255 rounded down, exact for every x up to 255 * 255 (the largest product of two bytes).
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

} // namespace

void blendRow(const uint8_t* src, uint8_t* dst, int count, const Color4B& tint, bool additive) {
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    // Branch-free over whole rows, so the compiler can work on many pixels at once: multiplying by
    // 255 and dividing by 255 gives back the same byte, so no case needs to be skipped.
    if (additive) {
        for (int i = 0; i < count; ++i, src += 4, dst += 4) {
            const uint32_t a = div255(src[3] * ta);
            const uint32_t r = div255(div255(src[0] * tr) * a);
            const uint32_t g = div255(div255(src[1] * tg) * a);
            const uint32_t b = div255(div255(src[2] * tb) * a);
            const uint32_t dr = dst[0] + r, dg = dst[1] + g, db = dst[2] + b;
            dst[0] = static_cast<uint8_t>(dr > 255 ? 255 : dr);
            dst[1] = static_cast<uint8_t>(dg > 255 ? 255 : dg);
            dst[2] = static_cast<uint8_t>(db > 255 ? 255 : db);
        }
        return;
    }
    for (int i = 0; i < count; ++i, src += 4, dst += 4) {
        const uint32_t a = div255(src[3] * ta);
        const uint32_t r = div255(div255(src[0] * tr) * a);
        const uint32_t g = div255(div255(src[1] * tg) * a);
        const uint32_t b = div255(div255(src[2] * tb) * a);
        const uint32_t keep = 255 - a;
        dst[0] = static_cast<uint8_t>(r + div255(keep * dst[0]));
        dst[1] = static_cast<uint8_t>(g + div255(keep * dst[1]));
        dst[2] = static_cast<uint8_t>(b + div255(keep * dst[2]));
        dst[3] = static_cast<uint8_t>(a + div255(keep * dst[3]));
    }
}

} // namespace eng
