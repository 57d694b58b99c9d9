#pragma once
// Image decoding (PNG, JPEG) into RGBA8, straight alpha, top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
};

/// False when the bytes are not a PNG or JPEG we can read, or the image is larger than
/// kMaxImageSide on a side (no log: callers name the file).
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out);

/// Writes RGBA8 pixels as PNG; false when the file cannot be written.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height);

} // namespace eng
