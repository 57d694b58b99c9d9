// Any bytes as a picture file: past the header check the PNG and JPEG decoders meet the body.
#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::DecodedImage image;
    const bool decoded = eng::decodeImage(data, size, image);
    eng::ImageHeader header;
    // A decoded picture is the size its header states, in a buffer of exactly that size; a refused
    // one leaves nothing behind.
    if (decoded && (!eng::readImageHeader(data, size, header) || image.width != header.width ||
                    image.height != header.height ||
                    image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4))
        std::abort();
    if (!decoded && !image.rgba.empty())
        std::abort();
    return 0;
}
