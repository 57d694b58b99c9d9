#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Appends v with its highest byte first, the order PNG uses for lengths, sizes and checksums: 640
// becomes 00 00 02 80.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends length, type, body and checksum. The length counts the body alone but the CRC covers
// type and body, so start is taken after the length has been written.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

// A PNG from already filtered rows (each row starts with its filter byte).
std::vector<uint8_t> png(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType,
                         const std::vector<uint8_t>& rows, const std::vector<uint8_t>& plte = {},
                         const std::vector<uint8_t>& trns = {}, uint8_t interlace = 0) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, w);
    put32(header, h);
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    header.insert(header.end(), {depth, colorType, 0, 0, interlace});
    chunk(out, "IHDR", header);
    if (!plte.empty())
        chunk(out, "PLTE", plte);
    if (!trns.empty())
        chunk(out, "tRNS", trns);
    // compress() takes the buffer's capacity in size and overwrites it with the packed length, so
    // the buffer starts at the worst case and is trimmed afterwards.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(size);
    // Split the data over two IDAT chunks: decoders must join them.
    size_t half = packed.size() / 2;
    chunk(out, "IDAT", std::vector<uint8_t>(packed.begin(), packed.begin() + half));
    chunk(out, "IDAT", std::vector<uint8_t>(packed.begin() + half, packed.end()));
    chunk(out, "IEND", {});
    return out;
}

TEST(ZlibImage, DecodesEachColourTypeAndFilter) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint8_t> rgba; // 2x2 pixels
    } cases[] = {
        {"grey, no filter",
         png(2, 2, 8, 0, {0, 10, 20, 0, 30, 40}),
         {10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 40, 40, 40, 255}},
        // Sub then Up: the second pixel adds the first, the second row adds the row above.
        {"rgb, sub and up",
         png(2, 2, 8, 2, {1, 1, 2, 3, 10, 10, 10, 2, 1, 1, 1, 1, 1, 1}),
         {1, 2, 3, 255, 11, 12, 13, 255, 2, 3, 4, 255, 12, 13, 14, 255}},
        // Average then Paeth on grey+alpha.
        {"grey+alpha, average and paeth",
         png(2, 2, 8, 4, {3, 100, 200, 10, 20, 4, 5, 5, 0, 0}),
         {100, 100, 100, 200, 60, 60, 60, 120, 105, 105, 105, 205, 60, 60, 60, 120}},
        {"rgba",
         png(2, 2, 8, 6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        // Two bits per pixel, high bits first; entry 0 is made transparent by tRNS.
        {"palette, 2 bits, transparency",
         png(2, 2, 2, 3, {0, 0x10, 0, 0xC0}, {9, 9, 9, 50, 60, 70, 0, 0, 0, 1, 2, 3}, {0}),
         {9, 9, 9, 0, 50, 60, 70, 255, 1, 2, 3, 255, 9, 9, 9, 0}},
    };
    // Grey+alpha traced: Average has no row above, so the second pixel is 10 + 100/2 = 60 with
    // alpha 20 + 200/2 = 120. Paeth adds 5 to 100 and 200 for the next pixel; for the last, left
    // 105 + up 60 - corner 100 = 65 is nearest to 60, which is kept. In the palette case 0x10
    // holds the indices 0, 1 and 0xC0 holds 3, 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        ASSERT_TRUE(decodeImage(c.file.data(), c.file.size(), img));
        EXPECT_EQ(img.width, 2);
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin(), img.rgba.end()), c.rgba);
    }
}

TEST(ZlibImage, RefusesWhatItCannotRead) {
    // The first 40 bytes of this file are the 8-byte signature, the 25-byte IHDR chunk and 7 bytes
    // of IDAT, so the truncated case has a whole header but no pixel data.
    std::vector<uint8_t> good = png(2, 1, 8, 0, {0, 1, 2});
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"unknown filter", png(2, 1, 8, 0, {7, 1, 2})},
        {"too few rows", png(2, 2, 8, 0, {0, 1, 2})},
        {"interlaced", png(2, 1, 8, 0, {0, 1, 2}, {}, {}, 1)},
        {"16 bits", png(1, 1, 16, 0, {0, 1, 2})},
        {"palette index past the palette", png(1, 1, 8, 3, {0, 5}, {1, 2, 3})},
        {"not an image", std::vector<uint8_t>(64, 'x')},
    };
    // "Too few rows" supplies 3 bytes where two rows need 6. Three PLTE bytes make a single entry,
    // so index 5 lies past it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        EXPECT_FALSE(decodeImage(c.file.data(), c.file.size(), img));
    }
}

TEST(ZlibImage, WrittenPngReadsBackAndJpegGivesItsSize) {
    const int w = 3, h = 2; // an odd width: rows are not a multiple of eight bytes
    std::vector<uint8_t> pixels;
    // The 24 bytes run 0, 11, 22 up to 253 without a repeat, so swapped rows or channels would
    // show. Alpha varies too and must come back unchanged.
    for (int i = 0; i < w * h * 4; ++i)
        pixels.push_back(static_cast<uint8_t>(i * 11));
    const std::string path = ::testing::TempDir() + "zlib_image_roundtrip.png";
    ASSERT_TRUE(writePng(path, pixels.data(), w, h));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    DecodedImage img;
    ASSERT_TRUE(decodeImage(file.data(), file.size(), img));
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin(), img.rgba.end()), pixels);
    EXPECT_FALSE(writePng(path, pixels.data(), 0, h));

    // SOI, an APP0 segment to skip, then a baseline frame header of 640 x 480.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00,
                                 0x0B, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x01, 0x01, 0x11, 0x00};
    // A frame header stores the height first: 0x01E0 is 480 and 0x0280 is 640. No scan data
    // follows, so success here depends on the header alone.
    ASSERT_TRUE(decodeImage(jpeg.data(), jpeg.size(), img));
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.height, 480);
    EXPECT_EQ(img.rgba[3], 255) << "opaque";
    // Twelve bytes keep the frame marker and its length but lose the size fields.
    jpeg.resize(12); // cut inside the frame header
    EXPECT_FALSE(decodeImage(jpeg.data(), jpeg.size(), img));
}

// The page hands the browser's decoded pictures in through this: asked first, after the size check,
// and a picture it declines still goes to the built-in decoder.
TEST(ZlibImage, APlatformDecoderAnswersFirstAndTheBuiltInOneServesWhatItDeclines) {
    static int asked;
    asked = 0;
    setPlatformImageDecoder([](const uint8_t* data, size_t, DecodedImage& out) {
        ++asked;
        if (data[0] != 0xFF) // only JPEGs, as the page does
            return false;
        out.width = 2;
        out.height = 1;
        out.rgba.assign({1, 2, 3, 255, 4, 5, 6, 255});
        return true;
    });
    DecodedImage img;
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00,
                                       0x0B, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x01, 0x01, 0x11, 0x00};
    ASSERT_TRUE(decodeImage(jpeg.data(), jpeg.size(), img));
    EXPECT_EQ(img.width, 2) << "the platform's picture, not the built-in grey of the header's size";
    EXPECT_EQ(img.rgba[4], 4);

    const std::vector<uint8_t> gray = png(1, 1, 8, 0, {0, 77});
    ASSERT_TRUE(decodeImage(gray.data(), gray.size(), img));
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.rgba[0], 77);

    // A header claiming more than a texture holds is refused before anyone decodes it.
    std::vector<uint8_t> huge = png(100000, 100000, 8, 6, {0});
    const int before = asked;
    EXPECT_FALSE(decodeImage(huge.data(), huge.size(), img));
    EXPECT_EQ(asked, before);
    setPlatformImageDecoder(nullptr);
}

} // namespace
