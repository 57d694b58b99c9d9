#include "engine/host/EngineHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/GlyphStrip.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleEmitter.h"
#include "engine/nodes/QuadGeometry.h"
#include "engine/nodes/SharedTextPictures.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"

namespace eng {

// An empty option leaves the current FileUtils setting as it is.
void EngineHost::applyFileRoots(const HostOptions& options) {
    FileUtils* files = FileUtils::getInstance();
    if (!options.resourceRoot.empty())
        files->setResourceRoot(options.resourceRoot);
    if (!options.searchPaths.empty())
        files->setSearchPaths(options.searchPaths);
    if (!options.writablePath.empty())
        files->setWritablePath(options.writablePath);
}

// The wrapper takes ownership of the view and hands back the one to install; if it returns null,
// the start fails before the Director is given a view.
bool EngineHost::installView(std::unique_ptr<View> view, const HostOptions& options, std::string& error) {
    if (options.wrapView) {
        view = options.wrapView(std::move(view));
        if (!view) {
            error = "the view could not be set up";
            return false;
        }
    }
    Director::getInstance()->setView(std::move(view));
    return true;
}

bool EngineHost::startHeadless(const HostOptions& options, std::string& error) {
    // A phone reporting an absurd screen would have every label drawn at millions of pixels a point.
    auto inBounds = [](int side) {
        return side >= HostOptions::kSmallestSide && side <= HostOptions::kLargestSide;
    };
    if (!inBounds(options.width) || !inBounds(options.height)) {
        error = "a screen of " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " pixels is outside " + std::to_string(HostOptions::kSmallestSide) + ".." +
                std::to_string(HostOptions::kLargestSide) + " a side";
        return false;
    }
    applyFileRoots(options);
    // Simulated time: one frame interval per frame, so a long round runs in seconds and a fixed
    // seed replays it exactly.
    Clock::useSimulated(options.startMillis);
    const Size size(static_cast<float>(options.width), static_cast<float>(options.height));
    if (!installView(std::make_unique<HeadlessView>(size), options, error))
        return false;
    std::unique_ptr<Renderer> renderer;
    if (options.offscreen)
        renderer = createOffscreenRenderer(options.width, options.height);
    if (!renderer)
        renderer = createNullRenderer(options.width, options.height);
    Director* director = Director::getInstance();
    director->setRenderer(std::move(renderer));
    director->setDrawingEnabled(options.drawEveryFrame);
    AudioEngine::install(std::make_unique<NullAudioEngine>());
    return true;
}

void EngineHost::shutdown() {
    // The scenes' nodes hold textures, frames and fonts: they go first, with what they autoreleased.
    Director::destroyInstance();
    AutoreleasePool::getInstance()->clear();
    SpriteFrameCache::destroyInstance();
    BitmapFont::purgeCache();
    SharedTextPictures::clear();
    GlyphStrip::clear();
    Label::forgetRasterScale();
    TextureCache::destroyInstance();
    AutoreleasePool::getInstance()->clear();
    TextRasterizer::closeFonts();
    AudioEngine::destroyInstance();
    Clock::useReal();
    // Storage kept for objects of the next round goes back to the heap once nothing can ask for it.
    ParticleEmitter::releaseSpareStorage();
    TriangleList::releaseSpareStorage();
    blockpool::trim();
}

} // namespace eng
