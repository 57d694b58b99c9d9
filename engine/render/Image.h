#pragma once
// Image decoding (PNG, JPEG) into RGBA8, straight alpha, top row first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Memory for pixels: big buffers come in huge pages where the system has them (a fresh 4 KB page
/// costs a fault each, and a picture is thousands of them), the rest from the heap. Throws
/// std::bad_alloc like new; free with the same size.
void* allocatePixelMemory(size_t bytes);
void freePixelMemory(void* p, size_t bytes) noexcept;

/// Leaves new elements uninitialised: a decoded picture is written over in full, so zero-filling it
/// first would be one more pass over megabytes for nothing.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(allocatePixelMemory(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { freePixelMemory(p, n * sizeof(T)); }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

struct DecodedImage {
    PixelBuffer rgba;
    int width = 0;
    int height = 0;
    bool opaque = false; ///< the file has no alpha at all (JPEG, PNG without alpha or transparency)
};

/// False when the bytes are not a PNG or JPEG we can read, or the image is larger than
/// kMaxImageSide on a side (no log: callers name the file).
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out);

/// The picture's size from its header alone (PNG or JPEG), without decoding; false when the header
/// is not one we read.
bool readImageSize(const uint8_t* data, size_t size, int& width, int& height);

/// A platform's own decoder, asked before the built-in one (the page hands over what the browser
/// decoded); false lets the built-in decoder try. Only the builds without SDL_image consult it.
using PlatformImageDecoder = bool (*)(const uint8_t* data, size_t size, DecodedImage& out);
void setPlatformImageDecoder(PlatformImageDecoder decoder);

/// Writes RGBA8 pixels as PNG; false when the file cannot be written.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height);

} // namespace eng
