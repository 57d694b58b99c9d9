// A busy game screen drawn headless: 300 sprites from one sheet, 20 labels and 3 particle emitters,
// moving every frame. Reports the time per frame and the draw batches per frame, which should stay
// near the number of distinct textures (sheet + one per label + particles), not the sprite count,
// and the heap allocations per frame, which should be none once the scene is steady.
#include "engine/base/AllocationCounter.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace eng;

namespace {

// Builds the 256 x 256 RGBA sheet that all sprites are cut from, four bytes per pixel. Red follows
// x and green follows y, so each 64-pixel cell gets its own colours.
Texture2D* sheetTexture() {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &px[(y * 256 + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 160;
            // The first five columns and rows of each 64-pixel cell are transparent, leaving a 59
            // x 59 opaque block: x = 68 gives 68 % 64 = 4 and alpha 0, while x = 69 gives 5 and
            // can be opaque.
            p[3] = ((x % 64) > 4 && (y % 64) > 4) ? 255 : 0;
        }
    return Texture2D::createWithPixels(px.data(), 256, 256);
}

Scene* busyScene() {
    Scene* scene = Scene::create();
    Texture2D* sheet = sheetTexture();
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 16; ++i)
        frames.push_back(SpriteFrame::createWithTexture(sheet, Rect((i % 4) * 64.f, (i / 4) * 64.f, 64, 64),
                                                        i % 5 == 0, Vec2::ZERO, Size(64, 64)));
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(frames[i % frames.size()]);
        s->setPosition(
            Vec2(static_cast<float>((i * 37) % 940 + 10), static_cast<float>((i * 53) % 620 + 10)));
        s->setScale(0.6f + (i % 5) * 0.1f);
        s->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
        scene->addChild(s, 1);
    }
    // The labels sit under an overlay root, some drawn last, as the cannon's plate draws its cost.
    Node* plate = Node::create();
    plate->setOverlayRoot(true);
    scene->addChild(plate, 2);
    for (int i = 0; i < 20; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Coins %d", 1000 * i + 7);
        Label* l = Label::createWithSystemFont(text, "", 20);
        l->enableOutline(Color4B(0, 0, 0, 255), 2);
        l->setPosition(Vec2(80.f + (i % 5) * 180.f, 100.f + (i / 5) * 120.f));
        l->setDrawLast(i % 4 == 0);
        plate->addChild(l);
    }
    std::vector<uint8_t> dot(16 * 16 * 4, 255);
    Texture2D* spark = Texture2D::createWithPixels(dot.data(), 16, 16);
    for (int i = 0; i < 3; ++i) {
        ParticleConfig c;
        c.maxParticles = 150;
        c.life = 1.5f;
        c.speed = 90.f;
        c.angleVar = 180.f;
        c.startSize = 18.f;
        c.endSize = 4.f;
        c.additive = true;
        ParticleSystem* p = ParticleSystem::createWithConfig(c, spark);
        p->setPosition(Vec2(240.f + i * 240.f, 320.f));
        scene->addChild(p, 3);
    }
    return scene;
}

void runBusyScene(benchmark::State& state, std::unique_ptr<Renderer> renderer) {
    Clock::useSimulated(0);
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(960, 640);
    d->setRenderer(std::move(renderer));
    d->runWithScene(busyScene());
    for (int i = 0; i < 120; ++i)
        d->mainLoop(); // emitters fill up, label textures are made
    double batches = 0, textures = 0, triangles = 0, nanos = 0;
    const long long allocationsBefore = allocations::count();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        d->mainLoop();
        nanos += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        const RenderStats& s = d->getRenderer()->getLastFrameStats();
        batches += s.drawCalls;
        textures += s.textures;
        triangles += s.triangles;
    }
    const long long made = allocations::count() - allocationsBefore; // before the counters allocate
    double n = static_cast<double>(state.iterations());
    state.counters["batches_per_frame"] = batches / n;
    state.counters["textures_per_frame"] = textures / n;
    state.counters["triangles_per_frame"] = triangles / n;
    state.counters["ns_per_frame"] = nanos / n;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / n;
    Director::destroyInstance();
    AutoreleasePool::getInstance()->clear();
    Clock::useReal();
}

// Everything but the rasterising: scene walk, geometry, batching.
void BM_BusySceneNullRenderer(benchmark::State& state) { runBusyScene(state, createNullRenderer(960, 640)); }
BENCHMARK(BM_BusySceneNullRenderer)->Unit(benchmark::kMicrosecond);

// The software renderer rasterising every frame (what a picture of each frame costs).
void BM_BusySceneOffscreenEveryFrame(benchmark::State& state) {
    auto r = SdlRenderer::createOffscreen(960, 640);
    // Must be set before the move below, which leaves r empty.
    r->setRasteriseEveryFrame(true);
    runBusyScene(state, std::move(r));
}
BENCHMARK(BM_BusySceneOffscreenEveryFrame)->Unit(benchmark::kMillisecond);

// The headless default: frames are recorded and only a screenshot rasterises the last one.
void BM_BusySceneOffscreenRecorded(benchmark::State& state) {
    runBusyScene(state, createOffscreenRenderer(960, 640));
}
BENCHMARK(BM_BusySceneOffscreenRecorded)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
