/*
 * Hands encoded pictures to the browser and later answers the engine's decode requests with the
 * finished pixels. Both sides meet in Module.decodedImages under a key made from the bytes, so the
 * same bytes find their picture without sharing a handle. Decoding is asynchronous: a request that
 * comes before its picture is ready returns false, so pending() should reach 0 first.
 */
#include "engine/web/BrowserImages.h"

#include "engine/render/Image.h"

#include <emscripten.h>
#include <zlib.h>

#include <cstdio>
#include <string>

namespace eng {

namespace {
// HEAPU8.slice copies the bytes before the decoding starts, so the caller may release them on
// return.
EM_JS(void, web_image_decode, (const char* key, const uint8_t* data, int size), {
    var name = UTF8ToString(key);
    Module.decodedImages = Module.decodedImages || {};
    Module.imagesPending = (Module.imagesPending || 0) + 1;
    var done = function() { Module.imagesPending--; };
    createImageBitmap(new Blob([HEAPU8.slice(data, data + size)]))
        .then(function(bitmap) {
            var canvas = document.createElement("canvas");
            canvas.width = bitmap.width;
            canvas.height = bitmap.height;
            var ctx = canvas.getContext("2d");
            ctx.drawImage(bitmap, 0, 0);
            Module.decodedImages[name] = ctx.getImageData(0, 0, bitmap.width, bitmap.height);
            done();
        })
        .catch(function(e) {
            // A failure also lowers the pending count, otherwise a start that waits for 0 would
            // wait for ever.
            console.warn("reefshot: the browser cannot decode a picture (" + e +
                         "); the game's decoder tries");
            done();
        });
});

// Shifting the byte address right by 2 gives its index in HEAP32: address 1000 is element 250.
EM_JS(int, web_image_size, (const char* key, int* out), {
    var img = (Module.decodedImages || {})[UTF8ToString(key)];
    if (!img)
        return 0;
    HEAP32[out >> 2] = img.width;
    HEAP32[(out >> 2) + 1] = img.height;
    return 1;
});

EM_JS(void, web_image_copy, (const char* key, uint8_t* out),
      { HEAPU8.set(Module.decodedImages[UTF8ToString(key)].data, out); });

EM_JS(int, web_images_pending, (), { return Module.imagesPending || 0; });

std::string keyFor(const uint8_t* data, size_t size) {
    char key[32];
    // 1234 bytes with checksum 0xabcd give "1234-0000abcd".
    std::snprintf(key, sizeof key, "%zu-%08lx", size, crc32(0, data, static_cast<uInt>(size)));
    return key;
}

bool decodeInBrowser(const uint8_t* data, size_t size, DecodedImage& out) {
    const std::string key = keyFor(data, size);
    int wh[2] = {0, 0};
    if (!web_image_size(key.c_str(), wh) || wh[0] <= 0 || wh[1] <= 0)
        return false;
    out.width = wh[0];
    out.height = wh[1];
    // Four bytes per pixel: 100 x 50 needs 20000. The buffer must have its full size before the
    // copy, which checks no length.
    out.rgba.resize(static_cast<size_t>(wh[0]) * wh[1] * 4);
    web_image_copy(key.c_str(), out.rgba.data());
    return true;
}
} // namespace

void BrowserImages::install() { setPlatformImageDecoder(&decodeInBrowser); }

void BrowserImages::decodeLater(const uint8_t* data, size_t size) {
    if (data && size)
        web_image_decode(keyFor(data, size).c_str(), data, static_cast<int>(size));
}

int BrowserImages::pending() { return web_images_pending(); }

} // namespace eng
