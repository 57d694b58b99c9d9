// Any bytes as an image header: the size check that runs before a decoder sizes its buffer.
#include "engine/render/ImageHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ImageHeader header;
    const bool read = eng::readImageHeader(data, size, header);
    const bool acceptable = eng::imageHeaderAcceptable(data, size);
    // What is accepted must be a readable header of a size a texture can take.
    if (acceptable && (!read || header.width < 1 || header.height < 1 || header.width > eng::kMaxImageSide ||
                       header.height > eng::kMaxImageSide))
        std::abort();
    return 0;
}
