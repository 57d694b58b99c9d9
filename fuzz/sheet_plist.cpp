// Any bytes as a sprite sheet's frame list, added to the frame cache over a small texture.
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/PlistReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
// Made once before the first input and shared by every run.
eng::Texture2D* g_texture = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    // Four bytes a pixel: 64 * 64 * 4 is 16384 bytes.
    const std::vector<uint8_t> pixels(64 * 64 * 4, 0xff);
    g_texture = eng::Texture2D::createWithPixels(pixels.data(), 64, 64);
    // Our own reference keeps the texture alive when a run clears the autorelease pool.
    g_texture->retain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::ValueMap root =
        eng::PlistReader::readBuffer(reinterpret_cast<const char*>(data), size, "fuzz");
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(root, g_texture, "fuzz");
    // Frames are dropped after each run, so names from one input cannot affect the next.
    cache->removeSpriteFrames();
    eng::AutoreleasePool::getInstance()->clear();
    return 0;
}
