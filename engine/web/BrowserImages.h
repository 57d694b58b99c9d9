#pragma once
// Pictures decoded by the browser. A page cannot decode a picture while the game waits for it, so
// the pictures are handed over at start, decoded while the page loads, and answered from then on by
// their bytes (size and checksum) whenever the engine decodes those bytes.
#include <cstddef>
#include <cstdint>

namespace eng {

class BrowserImages {
public:
    /// Makes the engine's image decoding ask the browser's decoded pictures first.
    static void install();
    /// Starts decoding these bytes in the browser (copied); the result is kept for the page's life.
    static void decodeLater(const uint8_t* data, size_t size);
    /// Pictures still being decoded; start the game once this is 0.
    static int pending();
};

} // namespace eng
