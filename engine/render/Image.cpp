/*
 * Converts encoded PNG or JPEG bytes to tightly packed RGBA8 and writes such pixels back out as
 * PNG, using SDL_image for both. Decoding checks the header first, then lets SDL_image load a
 * surface, and converts that by one of two routes depending on whether it has a palette or colour
 * key.
 */
#include "engine/render/Image.h"

#include "engine/render/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng {

namespace {
void initImageOnce() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}
} // namespace

bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
    if (!data || size == 0)
        return false;
    // The decoder would size its buffer from the header's claim: refuse oversized (or unknown)
    // images before it runs.
    if (!imageHeaderAcceptable(data, size))
        return false;
    initImageOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return false;
    // The 1 hands the stream over to SDL_image, which closes it on success and on failure alike.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded)
        return false;
    // One conversion straight into the buffer we keep: no intermediate surface, no zero fill.
    const int w = loaded->w, h = loaded->h;
    // Four bytes per pixel without row padding; widening to size_t first keeps the product out of
    // int arithmetic.
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    // Palettes and colour keys need the surface conversion, which knows about them.
    const bool plain = !loaded->format->palette && !SDL_HasColorKey(loaded);
    SDL_LockSurface(loaded);
    const bool ok = plain && SDL_ConvertPixels(w, h, loaded->format->format, loaded->pixels, loaded->pitch,
                                               SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
    SDL_UnlockSurface(loaded);
    if (!plain) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba)
            return false;
        SDL_LockSurface(rgba);
        // Copied row by row because a surface's pitch may be larger than w * 4, while the output
        // has no gaps.
        for (int y = 0; y < h; ++y)
            std::memcpy(&out.rgba[static_cast<size_t>(y) * w * 4],
                        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                        static_cast<size_t>(w) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    } else {
        SDL_FreeSurface(loaded);
        if (!ok)
            return false;
    }
    // The size is set only on success; after a failed conversion the buffer may already have been
    // resized, so callers must go by the return value.
    out.width = w;
    out.height = h;
    return true;
}

bool writePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    initImageOnce();
    // The surface only borrows the caller's pixels, so freeing it leaves them alone. The
    // const_cast is there because SDL takes a non-const pointer; saving just reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace eng
