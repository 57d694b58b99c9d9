#include "engine/base/Ref.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace eng;

namespace {

// Two triangles sharing the edge between corners 1 and 2, for the order quad() uses: bottom-left,
// bottom-right, top-left, top-right.
const uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};

// Draws an upright rectangle whose bottom-left corner is (x, y) in design points. The texture's v
// is 1 at the bottom edge and 0 at the top, because texture rows run down while design y runs up.
// With a null texture the rectangle shows the plain colour c.
void quad(Renderer& r, const Texture2D* t, float x, float y, float w, float h,
          BlendMode blend = BlendMode::Normal, Color4B c = {255, 255, 255, 255}) {
    Vertex v[4] = {
        {{x, y}, {0, 1}, c}, {{x + w, y}, {1, 1}, c}, {{x, y + h}, {0, 0}, c}, {{x + w, y + h}, {1, 0}, c}};
    r.drawTriangles(t, v, 4, kQuad, 6, blend);
}

// All texels are equal, so neither the sampling position nor filtering can change the colour a
// test expects.
Texture2D* solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return Texture2D::createWithPixels(px.data(), 4, 4);
}

} // namespace

TEST(BatchingRenderer, ConsecutiveDrawsOfOneTextureAndBlendShareABatch) {
    NullRenderer r;
    r.setDesignSize(Size(960, 640));
    Texture2D* a = solid(255, 0, 0);
    Texture2D* b = solid(0, 255, 0);
    r.beginFrame({0, 0, 0, 255});
    for (int i = 0; i < 50; ++i)
        quad(r, a, i * 10.f, 10, 8, 8);
    for (int i = 0; i < 50; ++i)
        quad(r, b, i * 10.f, 100, 8, 8);
    quad(r, b, 0, 200, 8, 8, BlendMode::Additive);
    r.endFrame();
    // 101 quads make 202 triangles. The 50 quads of a and the 50 of b form one batch each, 50 x 6
    // = 300 indices; the additive quad needs a third batch for its blend mode but keeps texture b,
    // so there are three draw calls and one texture switch.
    const RenderStats& s = r.getLastFrameStats();
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.triangles, 202);
    EXPECT_EQ(s.textures, 2);
    EXPECT_EQ(s.textureSwitches, 1);
    ASSERT_EQ(r.getBatches().size(), 3u);
    EXPECT_EQ(r.getBatches()[0].indexCount, 300);
    EXPECT_EQ(r.getBatches()[2].blend, BlendMode::Additive);
}

TEST(BatchingRenderer, DrawsWhollyOffScreenAreCulledAndBadIndicesDropped) {
    NullRenderer r;
    r.setDesignSize(Size(960, 640));
    Texture2D* a = solid(255, 0, 0);
    r.beginFrame({0, 0, 0, 255});
    quad(r, a, -200, 10, 50, 50); // left of the screen
    quad(r, a, 100, 700, 50, 50); // above it
    quad(r, a, -25, -25, 50, 50); // straddles the corner: kept
    Vertex v[3] = {};
    // Index 9 is past the three vertices supplied, so using it would read outside the array.
    const uint16_t bad[3] = {0, 1, 9};
    r.drawTriangles(a, v, 3, bad, 3, BlendMode::Normal);
    r.endFrame();
    // Two quads, four triangles: culling is counted per draw, and the draw with the bad index is
    // not included.
    EXPECT_EQ(r.getLastFrameStats().culled, 2);
    ASSERT_EQ(r.getBatches().size(), 1u);
    EXPECT_EQ(r.getBatches()[0].indexCount, 6);
}

// The design is sized to the output's aspect at start; an output that changes shape later shows the
// whole design with bars on the long sides, never cropped.
TEST(BatchingRenderer, DesignFitsWholeInsideTheOutputWithBars) {
    struct Case {
        int outW, outH;
        float scale, barX, barY;
    } cases[] = {
        {1920, 1080, 1080.f / 640.f, (1920 - 960 * 1080.f / 640.f) / 2, 0}, // wider: pillarbox
        {960, 640, 1.f, 0, 0},                                              // exact
        {960, 1000, 1.f, 0, (1000 - 640) / 2.f},                            // narrower: letterbox
    };
    // The scale is the smaller of outW / 960 and outH / 640. For 1920 x 1080 that is min(2,
    // 1.6875), so the design covers 1620 pixels and leaves bars of (1920 - 1620) / 2 = 150 at each
    // side.
    for (const Case& c : cases) {
        NullRenderer r(c.outW, c.outH);
        r.setDesignSize(Size(960, 640));
        EXPECT_FLOAT_EQ(r.getPixelsPerPoint(), c.scale) << c.outW << "x" << c.outH;
        EXPECT_NEAR(r.getViewport().origin.x, c.barX, 1.f);
        EXPECT_NEAR(r.getViewport().origin.y, c.barY, 1.f);
        // The design origin is the bottom-left of the viewport; output y runs down.
        Vec2 d = r.outputToDesign(Vec2(r.getViewport().origin.x, r.getViewport().getMaxY()));
        EXPECT_NEAR(d.x, 0.f, 1e-3f);
        EXPECT_NEAR(d.y, 0.f, 1e-3f);
        // The opposite corner must give the full design size; together the two corners fix the
        // scale, the offset and the y flip.
        Vec2 top = r.outputToDesign(Vec2(r.getViewport().getMaxX(), r.getViewport().origin.y));
        EXPECT_NEAR(top.x, 960.f, 1e-2f);
        EXPECT_NEAR(top.y, 640.f, 1e-2f);
    }
}

TEST(OffscreenRenderer, DrawsWithoutADisplayAndSavesThePicture) {
    auto r = SdlRenderer::createOffscreen(96, 64);
    ASSERT_NE(r, nullptr);
    r->setDesignSize(Size(96, 64));
    Texture2D* red = solid(255, 0, 0);
    r->beginFrame({0, 0, 255, 255});
    quad(*r, red, 0, 0, 48, 64);
    quad(*r, nullptr, 48, 0, 48, 32, BlendMode::Additive, {255, 0, 0, 255}); // red added onto blue
    r->endFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r->readPixels(px, w, h));
    ASSERT_EQ(w, 96);
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    EXPECT_EQ(at(10, 30)[0], 255);
    EXPECT_EQ(at(10, 30)[2], 0);
    EXPECT_EQ(at(70, 10)[0], 0); // top right: untouched blue
    EXPECT_EQ(at(70, 10)[2], 255);
    EXPECT_EQ(at(70, 50)[0], 255); // bottom right: blue plus red
    EXPECT_EQ(at(70, 50)[2], 255);

    std::string path =
        std::string(REEFSHOT_BINARY_DIR) + "/offscreen_test_" + std::to_string(getpid()) + ".png";
    std::remove(path.c_str());
    EXPECT_TRUE(r->saveScreenshot(path));
    EXPECT_TRUE(std::ifstream(path).good());
    std::remove(path.c_str());
    EXPECT_FALSE(r->saveScreenshot("/nonexistent-dir/x.png"));
}

// A full-screen picture must land pixel for pixel on both triangles of its quad: SDL's software
// filler once sampled half of a big background from the wrong place.
TEST(OffscreenRenderer, BigTexturedQuadMapsEveryTexelOnBothTriangles) {
    const int w = 1136, h = 640;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Red encodes the column and green the row, so a texel from the wrong place has the
            // wrong colour. A shift of one 16-pixel cell sideways changes red by only about 4,
            // inside the tolerance used below, but flips the blue checker between 40 and 200.
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = static_cast<uint8_t>((x / 16 + y / 16) % 2 ? 200 : 40);
            p[3] = 255;
        }
    auto r = SdlRenderer::createOffscreen(w, h);
    ASSERT_NE(r, nullptr);
    r->setDesignSize(Size(static_cast<float>(w), static_cast<float>(h)));
    Texture2D* picture = Texture2D::createWithPixels(rgba.data(), w, h);
    r->beginFrame({0, 0, 0, 255});
    quad(*r, picture, 0, 0, static_cast<float>(w), static_cast<float>(h));
    r->endFrame();
    std::vector<uint8_t> px;
    int ow = 0, oh = 0;
    ASSERT_TRUE(r->readPixels(px, ow, oh));
    ASSERT_EQ(ow, w);
    // The centre of every checker cell, so a one-pixel rounding at cell edges does not count.
    int wrong = 0;
    for (int y = 8; y < h; y += 16)
        for (int x = 8; x < w; x += 16) {
            // Picture and output have equal size and both start at the top row, so one offset
            // addresses the same pixel in each.
            const uint8_t* got = &px[(static_cast<size_t>(y) * w + x) * 4];
            const uint8_t* want = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c)
                if (std::abs(got[c] - want[c]) > 6) {
                    ++wrong;
                    // A pixel counts once, however many of its channels are off.
                    break;
                }
        }
    EXPECT_EQ(wrong, 0);
}

// Art larger than the design (the sea, a dim drawn too big) must not spill into the bars of a
// window that changed shape: above and below as well as at the sides.
TEST(OffscreenRenderer, BarsStayBlackOnEverySide) {
    struct Case {
        int outW, outH;
    } cases[] = {{1280, 800}, {1400, 640}};
    // 1280 x 800 scales the design by 1280 / 1136 to a height of about 721, leaving some 39 pixels
    // above and below. 1400 x 640 keeps scale 1 and leaves 132 at each side.
    for (const Case& c : cases) {
        auto r = SdlRenderer::createOffscreen(c.outW, c.outH);
        ASSERT_NE(r, nullptr);
        r->setDesignSize(Size(1136, 640));
        r->beginFrame({0, 0, 0, 255});
        // Reaches 200 points past the design on every side, more than either bar is wide, so
        // without clipping it would colour the bars completely.
        quad(*r, nullptr, -200, -200, 1536, 1040, BlendMode::Normal, {0, 255, 0, 255});
        r->endFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(r->readPixels(px, w, h));
        const Rect vp = r->getViewport();
        auto green = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 1]; };
        EXPECT_EQ(green(w / 2, h / 2), 255) << c.outW << "x" << c.outH;
        // Just inside the viewport's corner the colour must still be there, so the clip may not
        // cut into the design; the 2 pixels allow for a rounded edge.
        EXPECT_EQ(green(static_cast<int>(vp.origin.x) + 2, static_cast<int>(vp.origin.y) + 2), 255);
        // Each case has bars along one axis only, so an axis is checked only where its bar is at
        // least 2 pixels wide.
        if (vp.origin.y >= 2) {
            EXPECT_EQ(green(w / 2, 0), 0) << "top bar, " << c.outW << "x" << c.outH;
            EXPECT_EQ(green(w / 2, h - 1), 0) << "bottom bar";
        }
        if (vp.origin.x >= 2) {
            EXPECT_EQ(green(0, h / 2), 0) << "left bar, " << c.outW << "x" << c.outH;
            EXPECT_EQ(green(w - 1, h / 2), 0) << "right bar";
        }
    }
}

TEST(NullRenderer, HasNoScreenshotButSaysSo) {
    auto r = createNullRenderer();
    r->beginFrame({0, 0, 0, 255});
    r->endFrame();
    EXPECT_FALSE(r->saveScreenshot("x.png"));
}

TEST(Texture2D, DecodesPngAndJpegAndRefusesGarbage) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    std::string png = std::string(REEFSHOT_BINARY_DIR) + "/decode_test_" + std::to_string(getpid()) + ".png";
    std::string jpg = std::string(REEFSHOT_BINARY_DIR) + "/decode_test_" + std::to_string(getpid()) + ".jpg";
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 95), 0);
    SDL_FreeSurface(s);
    for (const std::string& path : {png, jpg}) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        Texture2D* t = Texture2D::createWithImageData(bytes, path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_EQ(t->getPixelsWide(), 8);
        EXPECT_EQ(t->getPixelsHigh(), 4);
        EXPECT_NEAR(t->getPixels()[0], 200, 6) << path;

        // Deferred: the size comes from the header, the pixels when first read.
        Texture2D* later = Texture2D::createDeferred(std::vector<uint8_t>(bytes), path);
        ASSERT_NE(later, nullptr) << path;
        EXPECT_FALSE(later->isDecoded());
        EXPECT_EQ(later->getPixelsWide(), 8);
        EXPECT_EQ(later->getPixelsHigh(), 4);
        EXPECT_NEAR(later->getPixels()[0], 200, 6) << path;
        EXPECT_TRUE(later->isDecoded());

        // A sound header over a broken body: decoding fails later, logged, and leaves it transparent.
        std::vector<uint8_t> cut(bytes.begin(),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
        for (size_t i = cut.size() / 2; i < cut.size(); ++i)
            cut[i] = 0;
        Texture2D* broken = Texture2D::createDeferred(std::move(cut), path);
        if (broken) {
            broken->decode();
            EXPECT_TRUE(broken->isDecoded());
            EXPECT_EQ(broken->getPixels().size(), 8u * 4u * 4u);
        }
        std::remove(path.c_str());
    }
    std::vector<uint8_t> garbage = {1, 2, 3, 4, 5};
    EXPECT_EQ(Texture2D::createWithImageData(garbage, "garbage.png"), nullptr);
    EXPECT_EQ(Texture2D::createWithImageData({}, "empty.png"), nullptr);
    EXPECT_EQ(Texture2D::createDeferred(std::vector<uint8_t>(garbage), "garbage.png"), nullptr);
    EXPECT_EQ(Texture2D::createDeferred({}, "empty.png"), nullptr);
}

// The software rasteriser has traps for big and for axis-aligned triangles; a full-screen picture
// must come out whole, every pixel from the right place.
TEST(OffscreenRenderer, FullScreenPictureHasNoHolesAndKeepsItsLayout) {
    const int w = 1136, h = 640;
    std::vector<uint8_t> px(static_cast<size_t>(256) * 128 * 4);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * 256 + x) * 4];
            p[0] = static_cast<uint8_t>(20 + x * 200 / 255); // red grows to the right
            p[1] = static_cast<uint8_t>(20 + y * 200 / 127); // green grows downwards
            p[2] = 90;
            p[3] = 255;
        }
    Texture2D* picture = Texture2D::createWithPixels(px.data(), 256, 128);
    auto r = SdlRenderer::createOffscreen(w, h);
    ASSERT_NE(r, nullptr);
    r->setDesignSize(Size(static_cast<float>(w), static_cast<float>(h)));
    r->beginFrame({0, 0, 0, 255});
    quad(*r, picture, 0, 0, static_cast<float>(w), static_cast<float>(h));
    r->endFrame();
    std::vector<uint8_t> out;
    int ow = 0, oh = 0;
    ASSERT_TRUE(r->readPixels(out, ow, oh));
    int holes = 0, misplaced = 0;
    for (int y = 0; y < oh; y += 3)
        for (int x = 0; x < ow; x += 3) {
            const uint8_t* p = &out[(static_cast<size_t>(y) * ow + x) * 4];
            // Blue is 90 all over the picture and 0 in the clear colour, so a value under 60 marks
            // a pixel the quad did not cover properly.
            if (p[2] < 60)
                ++holes;
            // Maps the output pixel back to its texel and repeats the gradient formula: x = 568
            // gives texel 568 * 256 / 1136 = 128 and red 20 + 128 * 200 / 255 = 120 in integer
            // arithmetic.
            int expectRed = 20 + (x * 256 / ow) * 200 / 255;
            int expectGreen = 20 + (y * 128 / oh) * 200 / 127;
            // 12 levels are about 15 texels in red and 7 in green, so this finds misplaced
            // regions, not slight shifts.
            if (std::abs(p[0] - expectRed) > 12 || std::abs(p[1] - expectGreen) > 12)
                ++misplaced;
        }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(misplaced, 0);
}

// Plain rectangles are copied, the rest filled as triangles: both must show the picture the right
// way round, a copy texel for texel, in the order drawn.
TEST(OffscreenRenderer, CopiedAndFilledQuadsShowThePictureTheRightWayRound) {
    // 8 x 8: left half red, right half green; the top row's first texel blue.
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;
            p[1] = x < 4 ? 0 : 255;
            p[2] = (x == 0 && y == 0) ? 255 : 0;
            p[3] = 255;
            if (x == 0 && y == 0)
                p[0] = 0;
        }
    Texture2D* picture = Texture2D::createWithPixels(px.data(), 8, 8);
    auto draw = [&](Vec2 uvTopLeft, Vec2 uvTopRight, Vec2 uvBottomLeft, Vec2 uvBottomRight) {
        auto r = SdlRenderer::createOffscreen(64, 64);
        r->setDesignSize(Size(64, 64));
        r->beginFrame({0, 0, 0, 255});
        // Design y runs up: the quad's top edge is y = 24 + 8.
        const Color4B c{255, 255, 255, 255};
        Vertex v[4] = {{{16, 24}, uvBottomLeft, c},
                       {{24, 24}, uvBottomRight, c},
                       {{16, 32}, uvTopLeft, c},
                       {{24, 32}, uvTopRight, c}};
        r->drawTriangles(picture, v, 4, kQuad, 6, BlendMode::Normal);
        r->endFrame();
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        EXPECT_TRUE(r->readPixels(out, w, h));
        return out;
    };
    // The quad covers output pixels x 16..23, y 32..39.
    auto at = [](const std::vector<uint8_t>& out, int x, int y) { return &out[(y * 64 + x) * 4]; };
    auto plain = draw({0, 0}, {1, 0}, {0, 1}, {1, 1});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(std::memcmp(at(plain, 16 + x, 32 + y), &px[(y * 8 + x) * 4], 4), 0) << x << "," << y;
    auto mirrored = draw({1, 0}, {0, 0}, {1, 1}, {0, 1});
    EXPECT_EQ(at(mirrored, 17, 35)[1], 255) << "left shows green";
    EXPECT_EQ(at(mirrored, 22, 35)[0], 255) << "right shows red";
    auto turned = draw({0, 1}, {0, 0}, {1, 1}, {1, 0}); // a quarter turn: the left column on top
    EXPECT_EQ(at(turned, 19, 33)[0], 255) << "top shows red";
    EXPECT_EQ(at(turned, 19, 38)[1], 255) << "bottom shows green";
    EXPECT_EQ(at(turned, 23, 32)[2], 255) << "the blue texel in the top right corner";
}

// Decoding a frame's pictures together must leave each as decoding it alone would: the good ones
// decoded, a broken one logged and transparent, the rest (decoded already, null, twice) untouched.
TEST(Texture2D, DecodingTogetherGivesWhatEachDecodingAloneGives) {
    std::vector<std::vector<uint8_t>> files;
    for (int i = 0; i < 5; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16 + i, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(40 * i), 90, 200, 255));
        std::string path = std::string(REEFSHOT_BINARY_DIR) + "/decode_all_" + std::to_string(getpid()) +
                           (i % 2 ? ".jpg" : ".png");
        ASSERT_EQ(i % 2 ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        std::ifstream in(path, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
    }
    std::vector<uint8_t> broken(files[0].begin(),
                                files[0].begin() + static_cast<std::ptrdiff_t>(files[0].size() / 2));
    std::vector<Texture2D*> together, alone;
    for (const auto& bytes : files) {
        together.push_back(Texture2D::createDeferred(std::vector<uint8_t>(bytes), "together"));
        alone.push_back(Texture2D::createDeferred(std::vector<uint8_t>(bytes), "alone"));
    }
    together.push_back(Texture2D::createDeferred(std::vector<uint8_t>(broken), "broken"));
    alone.push_back(Texture2D::createDeferred(std::vector<uint8_t>(broken), "broken"));
    together.front()->decode(); // decoded already
    std::vector<const Texture2D*> list(together.begin(), together.end());
    list.push_back(nullptr);
    list.push_back(together[2]); // twice
    Texture2D::decodeAll(list.data(), list.size());
    Texture2D::decodeAll(nullptr, 0);
    for (size_t i = 0; i < together.size(); ++i) {
        EXPECT_TRUE(together[i]->isDecoded()) << i;
        alone[i]->decode();
        EXPECT_EQ(together[i]->getPixels(), alone[i]->getPixels()) << i;
        EXPECT_EQ(together[i]->isOpaque(), alone[i]->isOpaque()) << i;
    }
    const PixelBuffer& clear = together.back()->getPixels();
    EXPECT_EQ(clear.size(), 16u * 8u * 4u);
    EXPECT_TRUE(std::all_of(clear.begin(), clear.end(), [](uint8_t b) { return b == 0; }));
}

// A picture decoding in the background is waited for wherever its pixels are first needed (its
// own use, a frame's decoding together, new pixels over it, its end) and is then as if decoded there.
TEST(Texture2D, DecodingInTheBackgroundEndsWhereverThePixelsAreNeeded) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    const std::string path =
        std::string(REEFSHOT_BINARY_DIR) + "/decode_bg_" + std::to_string(getpid()) + ".png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    Texture2D* reference = Texture2D::createDeferred(std::vector<uint8_t>(bytes), "reference");
    ASSERT_NE(reference, nullptr);
    reference->decode();

    Texture2D* used = Texture2D::createDeferred(std::vector<uint8_t>(bytes), "used");
    used->decodeInBackground();
    used->decodeInBackground(); // asked twice: one decoding
    EXPECT_FALSE(used->isDecoded());
    EXPECT_EQ(used->getPixels(), reference->getPixels());
    EXPECT_TRUE(used->isDecoded());
    EXPECT_EQ(used->isOpaque(), reference->isOpaque());

    Texture2D* together = Texture2D::createDeferred(std::vector<uint8_t>(bytes), "together");
    together->decodeInBackground();
    const Texture2D* list[] = {together, reference};
    Texture2D::decodeAll(list, 2);
    EXPECT_TRUE(together->isDecoded());
    EXPECT_EQ(together->getPixels(), reference->getPixels());

    Texture2D* replaced = Texture2D::createDeferred(std::vector<uint8_t>(bytes), "replaced");
    replaced->decodeInBackground();
    const uint8_t red[4] = {255, 0, 0, 255};
    replaced->updatePixels(red, 1, 1);
    EXPECT_TRUE(replaced->isDecoded());
    EXPECT_EQ(replaced->getPixels().size(), 4u);
    EXPECT_EQ(replaced->getPixels()[0], 255);

    // Ended while its decoding runs: waited for, nothing left behind.
    Texture2D* dropped = Texture2D::createDeferred(std::vector<uint8_t>(bytes), "dropped");
    dropped->retain();
    dropped->decodeInBackground();
    dropped->release();
    AutoreleasePool::getInstance()->clear();
}
