/*
 * Feeds PNG and JPEG bytes to the header reader, the header check and the decoder, and compares
 * what they accept. The sample pictures are encoded by SDL_image through a short-lived file, then
 * damaged in memory, so a case differs from a good file just by the bytes the test changed. The
 * tests move from intact headers to refused headers, where check and decoder must agree, and then
 * to broken bodies behind a good header, which the decoder alone has to handle.
 */
#include "engine/render/ImageHeader.h"
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace eng;

namespace {

// The encoders are given a path, so the picture takes a detour through the build folder and its
// file is removed before the bytes are returned. The fill colour 10, 200, 40, 255 is what the last
// test expects to read back from a PNG.
std::vector<uint8_t> savedImage(int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 40, 255));
    // One file per process and picture: ctest runs the tests of this file side by side.
    const std::string path = std::string(REEFSHOT_BINARY_DIR) + "/header_test_" + std::to_string(getpid()) +
                             "_" + std::to_string(w) + "x" + std::to_string(h) + (jpeg ? ".jpg" : ".png");
    if (jpeg)
        IMG_SaveJPG(s, path.c_str(), 90);
    else
        IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::remove(path.c_str());
    return bytes;
}

// Overwrites four bytes in place, highest byte first: 4097 is stored as 0, 0, 16, 1. The buffer
// must already reach at least to at + 4.
void putBigEndian32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(ImageHeader, ReadsTheSizeOfPngAndJpegFromTheHeaderAlone) {
    for (bool jpeg : {false, true}) {
        // The sides differ, so a reader that swapped width and height would fail here.
        std::vector<uint8_t> bytes = savedImage(37, 5, jpeg);
        ImageHeader header;
        ASSERT_TRUE(readImageHeader(bytes.data(), bytes.size(), header)) << jpeg;
        EXPECT_EQ(header.kind, jpeg ? ImageKind::Jpeg : ImageKind::Png);
        EXPECT_EQ(header.width, 37);
        EXPECT_EQ(header.height, 5);
        EXPECT_TRUE(imageHeaderAcceptable(bytes.data(), bytes.size()));
    }
}

TEST(ImageHeader, OversizedCutOrUnknownImagesAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> good = savedImage(8, 4, false);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // A PNG has 8 signature bytes, then 4 for the chunk length and 4 for its type, which puts the
    // width at byte 16 and the height at byte 20. The chunk's checksum is left as it was, so a
    // verdict on the claimed size must not depend on it.
    auto claiming = [&good](uint32_t w, uint32_t h) {
        std::vector<uint8_t> b = good;
        putBigEndian32(b, 16, w);
        putBigEndian32(b, 20, h);
        return b;
    };
    cases.push_back({"65535 x 65535", claiming(65535, 65535)});
    cases.push_back({"one side past 4096", claiming(4097, 4)});
    cases.push_back({"zero wide", claiming(0, 4)});
    // Twenty bytes end right after the width, so the height is missing.
    cases.push_back({"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    cases.push_back({"not an image", {'B', 'M', 1, 2, 3, 4, 5, 6}});
    std::vector<uint8_t> jpeg = savedImage(8, 4, true);
    cases.push_back({"jpeg cut before its frame", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 6)});
    for (const Case& c : cases) {
        EXPECT_FALSE(imageHeaderAcceptable(c.bytes.data(), c.bytes.size())) << c.what;
        // A new image for each case keeps pixels of an earlier one from blurring the check that a
        // refusal leaves no pixels.
        DecodedImage image;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), image)) << c.what;
        EXPECT_TRUE(image.rgba.empty()) << c.what;
    }
    // The upper limit is inclusive: 4096 passes here and 4097 was refused above. Just the header
    // is judged, because the body still holds an 8 x 4 picture.
    std::vector<uint8_t> side = claiming(kMaxImageSide, 4);
    EXPECT_TRUE(imageHeaderAcceptable(side.data(), side.size())) << "4096 itself is allowed";
}

// Past an acceptable header the decoders meet the body: a whole picture gives its pixels, a body cut
// short or overwritten is refused (or, for a JPEG missing its end, filled in) without reading or
// writing outside the buffers, and never leaves a picture of another size.
TEST(ImageHeader, DamagedBodiesAreRefusedOrFilledNeverOverrun) {
    struct Case {
        const char* what;
        bool jpeg;
        bool half;     ///< only the first half of the file is kept
        size_t zeroAt; ///< from here on the bytes are zeroed (0: none)
        // False demands a refusal, while true permits either result, as long as the picture is
        // then complete or empty.
        bool mayDecode;
    };
    // Offset 41 in a PNG skips the signature (8), the header chunk (25) and the next chunk's
    // length and type (8), so the size stays readable and the damage begins behind it.
    const Case cases[] = {
        {"whole png", false, false, 0, true},
        {"whole jpeg", true, false, 0, true},
        {"png cut inside its pixels", false, true, 0, false},
        {"png pixels zeroed", false, false, 41, false},
        {"jpeg cut inside its scan", true, true, 0, true},
        {"jpeg tables zeroed", true, false, 30, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = savedImage(64, 32, c.jpeg);
        // More than 60 bytes keeps the offsets 30 and 41 inside the buffer, since filling from
        // past its end would be undefined. It also leaves a halved PNG at least 30 bytes, enough
        // for both sides of its size.
        ASSERT_GT(bytes.size(), 60u) << c.what;
        if (c.half)
            bytes.resize(bytes.size() / 2);
        if (c.zeroAt)
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(c.zeroAt), bytes.end(), 0);
        DecodedImage image;
        const bool ok = decodeImage(bytes.data(), bytes.size(), image);
        if (!c.mayDecode) {
            EXPECT_FALSE(ok) << c.what;
        }
        if (ok) {
            EXPECT_EQ(image.width, 64) << c.what;
            EXPECT_EQ(image.height, 32) << c.what;
            EXPECT_EQ(image.rgba.size(), 64u * 32u * 4u) << c.what;
        } else {
            EXPECT_TRUE(image.rgba.empty()) << c.what;
        }
    }
    // PNG is lossless, so the first pixel must match exactly, in the order red, green, blue,
    // alpha. This also demands that a whole PNG decodes, which the table above merely permits.
    DecodedImage whole;
    const std::vector<uint8_t> png = savedImage(64, 32, false);
    ASSERT_TRUE(decodeImage(png.data(), png.size(), whole));
    EXPECT_EQ(whole.rgba[0], 10);
    EXPECT_EQ(whole.rgba[1], 200);
    EXPECT_EQ(whole.rgba[2], 40);
    EXPECT_EQ(whole.rgba[3], 255);
}

} // namespace
