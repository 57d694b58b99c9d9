/*
 * Finds the kind and size of a PNG or JPEG by reading a few header bytes, without decoding pixels.
 * readImageHeader picks the parser from the leading bytes, and imageHeaderAcceptable adds the
 * limits on the sides. Both the decoder's check and readImageSize go through that same test, so
 * they agree on which headers pass.
 */
#include "engine/render/ImageHeader.h"
#include "engine/render/Image.h"

#include <cstring>

namespace eng {

namespace {

// Big-endian read: the bytes 00 00 04 00 give 1024. The casts come before the shifts because a
// byte would otherwise be promoted to signed int, which a shift by 24 can overflow.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

bool readPng(const uint8_t* data, size_t size, ImageHeader& out) {
    // Signature, then the IHDR chunk must come first: length 13, type, width, height.
    if (size < 24 || be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = be32(data + 16);
    const uint32_t h = be32(data + 20);
    // Larger values would not fit the int fields they are stored in.
    if (w > 0x7fffffffu || h > 0x7fffffffu)
        return false;
    out.kind = ImageKind::Png;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

// Walks the marker segments to the first start-of-frame, which holds the size.
bool readJpeg(const uint8_t* data, size_t size, ImageHeader& out) {
    // Starts after the two-byte start-of-image marker that readImageHeader has already matched.
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image, or scan data before any frame
            return false;
        const uint32_t length = be16(data + at + 2);
        if (length < 2)
            return false;
        // C4, C8 and CC lie inside the start-of-frame range but are not frames, so they are
        // skipped like other segments.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The frame is read as marker (2 bytes), length (2), precision (1), height (2) and
            // width (2), so nine bytes from the marker must be present. Height comes before width.
            if (length < 7 || at + 9 > size)
                return false;
            out.kind = ImageKind::Jpeg;
            out.height = static_cast<int>(be16(data + at + 5));
            out.width = static_cast<int>(be16(data + at + 7));
            return true;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    return false;
}

} // namespace

bool readImageHeader(const uint8_t* data, size_t size, ImageHeader& out) {
    out = ImageHeader();
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data)
        return false;
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0)
        return readPng(data, size, out);
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8)
        return readJpeg(data, size, out);
    return false;
}

// A header can parse and still state a side of 0, which is why the lower bound is tested here as
// well as the upper one.
bool imageHeaderAcceptable(const uint8_t* data, size_t size) {
    ImageHeader header;
    return readImageHeader(data, size, header) && header.width >= 1 && header.height >= 1 &&
           header.width <= kMaxImageSide && header.height <= kMaxImageSide;
}

bool readImageSize(const uint8_t* data, size_t size, int& width, int& height) {
    // A deferred picture is sized from its header: one the decoder would refuse is refused here already.
    ImageHeader header;
    // The first call only answers yes or no, so the header is parsed again for its numbers. On
    // failure width and height are left as they were.
    if (!imageHeaderAcceptable(data, size) || !readImageHeader(data, size, header))
        return false;
    width = header.width;
    height = header.height;
    return true;
}

} // namespace eng
