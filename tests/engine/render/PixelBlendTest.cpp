#include "engine/render/PixelBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace eng;

// Copied rectangles and filled triangles must blend alike: every byte as SDL's own software blit
// gives it, for any picture, background and tint.
TEST(PixelBlend, MatchesTheSoftwareRenderersBlendingToTheByte) {
    std::mt19937 random(29);
    const int n = 4099; // four pixels at a time, and three more
    std::vector<uint8_t> src(n * 4), dst(n * 4);
    for (auto& b : src)
        b = static_cast<uint8_t>(random());
    for (auto& b : dst)
        b = static_cast<uint8_t>(random());
    // The corners of the range too: fully clear, fully opaque, black, white.
    const uint8_t edges[] = {0, 1, 254, 255};
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 4; ++c) {
            src[i * 4 + c] = edges[(i >> (c % 2 ? 2 : 0)) & 3];
            dst[i * 4 + c] = edges[(i >> 4) & 3];
        }
    const Color4B tints[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {200, 40, 90, 255}, {0, 255, 7, 3}};
    for (bool additive : {false, true})
        for (const Color4B& tint : tints) {
            std::vector<uint8_t> want = dst, got = dst;
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormatFrom(src.data(), n, 1, 32, n * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* d =
                SDL_CreateRGBSurfaceWithFormatFrom(want.data(), n, 1, 32, n * 4, SDL_PIXELFORMAT_RGBA32);
            ASSERT_TRUE(s && d);
            SDL_SetSurfaceBlendMode(s, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(s, tint.r, tint.g, tint.b);
            SDL_SetSurfaceAlphaMod(s, tint.a);
            SDL_Rect r{0, 0, n, 1};
            SDL_Rect to = r;
            ASSERT_EQ(SDL_LowerBlitScaled(s, &r, d, &to), 0);
            SDL_FreeSurface(s);
            SDL_FreeSurface(d);
            blendRow(src.data(), got.data(), n, tint, additive);
            // One pixel at a time takes the plain path that machines without vector units use.
            std::vector<uint8_t> single = dst;
            for (int i = 0; i < n; ++i)
                blendRow(&src[i * 4], &single[i * 4], 1, tint, additive);
            int differ = 0;
            for (int i = 0; i < n * 4; ++i)
                differ += (got[i] != want[i]) + (single[i] != want[i]);
            EXPECT_EQ(differ, 0) << (additive ? "additive" : "normal") << " tint " << int(tint.r) << ","
                                 << int(tint.g) << "," << int(tint.b) << "," << int(tint.a);
        }
}
