// Image codec for builds without SDL_image: PNG is decoded and written with zlib alone; a JPEG only
// gives its size and comes out flat grey, so sprites keep their layout until a platform decoder exists.
#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace eng {

namespace {
// Used in both directions: decodeImage compares the first eight bytes with it to pick the PNG
// path, and writePng puts it at the head of each file.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Largest width or height accepted for PNG and JPEG alike. At four bytes per pixel it caps a
// decoded picture at 16384 * 16384 * 4 bytes, which is 1 GiB.
constexpr uint32_t kMaxSide = 16384;

// PNG stores its integers high byte first, so the value is built by shifts and does not depend on
// the machine's byte order. The caller must have four readable bytes at p.
uint32_t pngBe32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Counterpart of pngBe32: 0x00000102 is appended as 0, 0, 1, 2.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// Picks whichever neighbour (a left, b above, c above left) is nearest to a + b - c. For a=10,
// b=20, c=15 the estimate is 15, the distances are 5, 5 and 0, so c is returned.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    // Ties go to a, then b, then c. The PNG format fixes this order, and another one would decode
    // to different pixels.
    return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; `bpp` is bytes per pixel (at least 1).
bool unfilter(std::vector<uint8_t>& raw, size_t stride, uint32_t height, size_t bpp,
              std::vector<uint8_t>& rows) {
    rows.assign(stride * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        // Each row in raw is one filter byte followed by stride data bytes, hence the step of
        // stride + 1; rows holds the data bytes alone.
        const uint8_t* src = &raw[y * (stride + 1)];
        uint8_t filter = src[0];
        ++src;
        uint8_t* row = &rows[y * stride];
        const uint8_t* up = y ? row - stride : nullptr;
        for (size_t x = 0; x < stride; ++x) {
            // Neighbours outside the picture count as 0. They are read from rows, already
            // restored, so the work must run top to bottom and left to right.
            int a = x >= bpp ? row[x - bpp] : 0, b = up ? up[x] : 0, c = (up && x >= bpp) ? up[x - bpp] : 0;
            int v = src[x];
            switch (filter) {
            case 0:
                break;
            case 1:
                v += a;
                break;
            case 2:
                v += b;
                break;
            case 3:
                // The sum is made in int, so it does not wrap before it is halved: 200 and 100
                // give 150.
                v += (a + b) / 2;
                break;
            case 4:
                v += paeth(a, b, c);
                break;
            default:
                return false;
            }
            // Filters work modulo 256, so the cast is part of the decoding: 250 plus a neighbour
            // of 10 becomes 4.
            row[x] = static_cast<uint8_t>(v);
        }
    }
    return true;
}

// Walks the chunks to gather header, palette and compressed data, then inflates, unfilters and
// expands every pixel to RGBA. It starts at byte 8 because decodeImage has already matched the
// signature.
bool decodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    size_t pos = 8;
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = -1;
    std::vector<uint8_t> idat, palette, alpha;
    bool ended = false;
    // Twelve bytes is the smallest chunk: length, type and CRC around an empty body.
    while (!ended && pos + 12 <= size) {
        uint32_t length = pngBe32(data + pos);
        const uint8_t* type = data + pos + 4;
        const uint8_t* body = data + pos + 8;
        // The loop condition guarantees pos + 12 <= size, so this subtraction cannot wrap, whereas
        // adding a huge length to pos could on a 32-bit size_t.
        if (length > size - pos - 12)
            return false;
        if (!std::memcmp(type, "IHDR", 4) && length >= 13) {
            width = pngBe32(body);
            height = pngBe32(body + 4);
            depth = body[8];
            colorType = body[9];
            if (body[10] != 0 || body[11] != 0 || body[12] != 0) // interlaced or unknown methods
                return false;
        } else if (!std::memcmp(type, "PLTE", 4)) {
            palette.assign(body, body + length);
        } else if (!std::memcmp(type, "tRNS", 4)) {
            alpha.assign(body, body + length);
        } else if (!std::memcmp(type, "IDAT", 4)) {
            // One zlib stream may be split over several IDAT chunks at arbitrary points, so the
            // pieces are joined before inflating.
            idat.insert(idat.end(), body, body + length);
        } else if (!std::memcmp(type, "IEND", 4)) {
            ended = true;
        }
        pos += 12 + length;
    }
    // Width and height stay 0 when no header chunk was read, so that case is refused here as well.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || idat.empty())
        return false;
    int channels = 0;
    switch (colorType) {
    case 0:
        channels = 1;
        break;
    case 2:
        channels = 3;
        break;
    case 3:
        channels = 1;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        return false;
    }
    // Eight bits per sample everywhere, and 1, 2 or 4 bits for palette images.
    bool packed = colorType == 3 && (depth == 1 || depth == 2 || depth == 4);
    if (depth != 8 && !packed)
        return false;
    if (colorType == 3 && palette.size() < 3)
        return false;

    // Packed rows are rounded up to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2 bytes.
    size_t stride = packed ? (size_t(width) * depth + 7) / 8 : size_t(width) * channels;
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The inflated size must match exactly. A stream that ends early can still return Z_OK, with
    // rawSize lowered to what was written.
    if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK ||
        rawSize != raw.size())
        return false;
    std::vector<uint8_t> rows;
    // Filters work on bytes, so images with several pixels per byte use a distance of 1.
    if (!unfilter(raw, stride, height, packed ? 1 : size_t(channels), rows))
        return false;

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    // Filling with 255 makes colour types 0 and 2 opaque, as their cases below write no alpha.
    out.rgba.assign(size_t(width) * height * 4, 255);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = &rows[y * stride];
        uint8_t* dst = &out.rgba[size_t(y) * width * 4];
        for (uint32_t x = 0; x < width; ++x, dst += 4) {
            switch (colorType) {
            case 0:
                dst[0] = dst[1] = dst[2] = row[x];
                break;
            case 2:
                std::memcpy(dst, row + x * 3, 3);
                break;
            case 4:
                dst[0] = dst[1] = dst[2] = row[x * 2];
                dst[3] = row[x * 2 + 1];
                break;
            case 6:
                std::memcpy(dst, row + x * 4, 4);
                break;
            case 3: {
                size_t index = row[x];
                if (packed) {
                    size_t bit = size_t(x) * depth;
                    // The leftmost pixel sits in the highest bits. With depth 2 and x=5, bit is
                    // 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
                    index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
                }
                // An index beyond the palette fails the whole image; out may be partly filled by
                // then, so only the return value tells success.
                if (index * 3 + 2 >= palette.size())
                    return false;
                std::memcpy(dst, &palette[index * 3], 3);
                // The transparency table may be shorter than the palette, and the remaining
                // entries are opaque.
                dst[3] = index < alpha.size() ? alpha[index] : 255;
                break;
            }
            }
        }
    }
    return true;
}

// Reads the frame size from a JPEG's start-of-frame marker.
bool jpegSize(const uint8_t* data, size_t size, int& width, int& height) {
    // Skips the two-byte start marker that decodeImage has checked.
    size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            return false;
        uint8_t marker = data[pos + 1];
        // A marker may be preceded by extra 0xFF fill bytes, so step one byte and look again.
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        size_t length = (size_t(data[pos + 2]) << 8) | data[pos + 3];
        // C4, C8 and CC lie inside the frame marker range but do not start a frame, so their
        // bodies must not be read as a size.
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7 || pos + 9 > size)
                return false;
            height = (data[pos + 5] << 8) | data[pos + 6];
            width = (data[pos + 7] << 8) | data[pos + 8];
            return width > 0 && height > 0 && uint32_t(width) <= kMaxSide && uint32_t(height) <= kMaxSide;
        }
        if (length < 2)
            return false;
        // The segment length counts its own two bytes but not the marker, which adds the other 2.
        // The check above for less than 2 rejects impossible lengths.
        pos += 2 + length;
    }
    return false;
}

PlatformImageDecoder g_platformDecoder = nullptr;

// Writes length, type, body and CRC. The CRC covers type and body but not the length, which is why
// start is taken after the length is written.
void appendChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* body, size_t length) {
    putBe32(out, static_cast<uint32_t>(length));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (length)
        out.insert(out.end(), body, body + length);
    putBe32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}
} // namespace

// The decoder is a plain global without locking; passing null returns to the built-in decoding.
void setPlatformImageDecoder(PlatformImageDecoder decoder) { g_platformDecoder = decoder; }

bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
    if (!data || size < 8)
        return false;
    // The same refusal as the SDL decoder: nothing is sized from a header claiming more than a texture holds.
    if (!imageHeaderAcceptable(data, size))
        return false;
    // A platform decoder that fails is not final: the built-in paths below still get their try.
    if (g_platformDecoder && g_platformDecoder(data, size, out))
        return true;
    if (!std::memcmp(data, kPngSignature, 8))
        return decodePng(data, size, out);
    int w = 0, h = 0;
    if (data[0] == 0xFF && data[1] == 0xD8 && jpegSize(data, size, w, h)) {
        out.width = w;
        out.height = h;
        // Fills every byte with mid grey, then the loop sets each fourth byte, the alpha, to 255.
        out.rgba.assign(size_t(w) * h * 4, 128);
        for (size_t i = 3; i < out.rgba.size(); i += 4)
            out.rgba[i] = 255;
        return true;
    }
    return false;
}

// Expects tightly packed RGBA rows, top row first, and returns false on bad arguments, a
// compression failure or a file error.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    size_t stride = size_t(width) * 4;
    // The zero fill also sets the leading byte of each row to filter 0, meaning unfiltered; the
    // copy below starts one byte later to keep it.
    std::vector<uint8_t> raw((stride + 1) * height, 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(&raw[y * (stride + 1) + 1], rgba + y * stride, stride);
    // compressBound gives the worst case. compress then lowers packedSize to the real length, so
    // the IDAT chunk uses packedSize and not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return false;

    std::vector<uint8_t> file(kPngSignature, kPngSignature + 8);
    std::vector<uint8_t> header;
    putBe32(header, static_cast<uint32_t>(width));
    putBe32(header, static_cast<uint32_t>(height));
    // Eight bits per sample, colour type 6 (RGBA), then zeros for compression, filter method and
    // no interlacing, a combination decodePng accepts.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(file, "IHDR", header.data(), header.size());
    appendChunk(file, "IDAT", packed.data(), packedSize);
    appendChunk(file, "IEND", nullptr, 0);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // The last bytes reach the file only when it is closed: a full disk shows up there.
    return std::fclose(f) == 0 && written;
}

} // namespace eng
