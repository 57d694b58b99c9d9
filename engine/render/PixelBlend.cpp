#include "engine/render/PixelBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// x / 255 rounded down, exact for every x up to 255 * 255 (the largest product of two bytes).
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

void blendPixel(const uint8_t* src, uint8_t* dst, const Color4B& tint, bool additive) {
    const uint32_t a = div255(src[3] * uint32_t{tint.a});
    const uint32_t r = div255(div255(src[0] * uint32_t{tint.r}) * a);
    const uint32_t g = div255(div255(src[1] * uint32_t{tint.g}) * a);
    const uint32_t b = div255(div255(src[2] * uint32_t{tint.b}) * a);
    if (additive) {
        const uint32_t dr = dst[0] + r, dg = dst[1] + g, db = dst[2] + b;
        dst[0] = static_cast<uint8_t>(dr > 255 ? 255 : dr);
        dst[1] = static_cast<uint8_t>(dg > 255 ? 255 : dg);
        dst[2] = static_cast<uint8_t>(db > 255 ? 255 : db);
        return;
    }
    const uint32_t keep = 255 - a;
    dst[0] = static_cast<uint8_t>(r + div255(keep * dst[0]));
    dst[1] = static_cast<uint8_t>(g + div255(keep * dst[1]));
    dst[2] = static_cast<uint8_t>(b + div255(keep * dst[2]));
    dst[3] = static_cast<uint8_t>(a + div255(keep * dst[3]));
}

#if defined(__SSE2__)

inline __m128i div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Each 16-bit lane's pixel alpha (lanes 3 and 7) copied over its pixel's four lanes.
inline __m128i alphaOf(__m128i px) {
    px = _mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(px, _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels in 16-bit lanes: the same steps as blendPixel, lane by lane.
inline __m128i blendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaLanes, bool additive) {
    const __m128i tinted = div255x8(_mm_mullo_epi16(s, tint));
    const __m128i a = alphaOf(tinted);
    // Colour lanes are weighted by alpha; the alpha lane is alpha itself.
    const __m128i weighted = div255x8(_mm_mullo_epi16(tinted, a));
    const __m128i src = _mm_or_si128(_mm_andnot_si128(alphaLanes, weighted), _mm_and_si128(alphaLanes, a));
    if (additive) // the destination keeps its alpha; colours saturate when packed back
        return _mm_add_epi16(d, _mm_andnot_si128(alphaLanes, src));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(src, div255x8(_mm_mullo_epi16(keep, d)));
}

#endif

} // namespace

void blendRow(const uint8_t* src, uint8_t* dst, int count, const Color4B& tint, bool additive) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    // Four pixels at a time; wholly clear ones leave the destination as it is, wholly opaque ones
    // drawn untinted replace it (what the arithmetic gives, without it).
    for (; i + 4 <= count; i += 4, src += 16, dst += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(s, alphaBytes), zero));
        if (clear == 0xffff)
            continue;
        if (untinted && !additive &&
            _mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_or_si128(s, _mm_set1_epi32(0x00ffffff)), _mm_set1_epi8(-1))) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i lo =
            blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint16, alphaLanes, additive);
        const __m128i hi =
            blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint16, alphaLanes, additive);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i, src += 4, dst += 4)
        blendPixel(src, dst, tint, additive);
}

} // namespace eng
