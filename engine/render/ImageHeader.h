#pragma once
// Reads an image's size from its header alone, so a file claiming a huge picture is refused
// before a decoder sizes a buffer from that claim.
#include <cstddef>
#include <cstdint>

namespace eng {

/// The largest texture side the game could use; larger images are refused.
constexpr int kMaxImageSide = 4096;

enum class ImageKind { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageKind kind = ImageKind::Unknown;
    int width = 0;
    int height = 0;
};

/// The kind and size a PNG or JPEG header states; false when the bytes are neither or their
/// header is cut short or malformed.
bool readImageHeader(const uint8_t* data, size_t size, ImageHeader& out);

/// True when the header is readable and both sides are between 1 and kMaxImageSide.
bool imageHeaderAcceptable(const uint8_t* data, size_t size);

} // namespace eng
