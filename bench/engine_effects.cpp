// What the short-lived things of a round cost the engine, made, run to their end and dropped: a
// dying net (a sprite, its sparkle and its scale, fade and removal), a coin (a spinning sprite that
// flies off and removes itself) and a fish (a sprite with a shadow child, swimming for a while).
// Counted: heap allocations and time per batch (one of each), frames included.
#include "engine/base/AllocationCounter.h"

#include "engine/nodes/Animation.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

eng::ParticleConfig sparkle() {
    eng::ParticleConfig c;
    c.maxParticles = 60;
    c.duration = 0.3f;
    c.life = 0.4f;
    c.speed = 120.f;
    c.angleVar = 180.f;
    c.startSize = 12.f;
    c.endSize = 2.f;
    c.textureName = "net_particle.png"; // as long as the game's: past the short-string room
    return c;
}

void BM_ShortLivedEffects(benchmark::State& state) {
    eng::Director::destroyInstance();
    eng::Clock::useSimulated(0);
    eng::Director* d = eng::Director::getInstance();
    d->setRenderer(eng::createNullRenderer(1136, 640));
    eng::Scene* scene = eng::Scene::create();
    d->runWithScene(scene);
    std::vector<uint8_t> px(32 * 32 * 4, 180);
    eng::Texture2D* sheet = eng::Texture2D::createWithPixels(px.data(), 32, 32);
    sheet->retain();
    eng::Animation* spin = eng::Animation::create();
    for (int i = 0; i < 4; ++i)
        spin->addSpriteFrame(eng::SpriteFrame::createWithTexture(sheet, eng::Rect(8.f * i, 0, 8, 8)));
    spin->setDelayPerUnit(0.05f);
    spin->retain();
    const eng::ParticleConfig config = sparkle();

    auto batch = [&] {
        eng::Sprite* net = eng::Sprite::createWithTexture(sheet);
        net->setPosition(300, 200);
        scene->addChild(net, 5);
        net->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::ScaleTo::create(0.3f, 1.4f), eng::FadeOut::create(0.3f)),
            eng::DelayTime::create(0.1f), eng::RemoveSelf::create()));
        eng::ParticleSystem* spark = eng::ParticleSystem::createWithConfig(config, sheet);
        spark->setPosition(300, 200);
        scene->addChild(spark, 6);
        spark->runAction(eng::Sequence::create(eng::DelayTime::create(0.6f), eng::RemoveSelf::create()));

        eng::Sprite* coin = eng::Sprite::createWithSpriteFrame(spin->getFrames()[0]);
        coin->setPosition(500, 300);
        scene->addChild(coin, 7);
        coin->runAction(eng::RepeatForever::create(eng::Animate::create(spin)));
        coin->runAction(
            eng::Sequence::create(eng::MoveTo::create(0.5f, {100, 600}),
                                  eng::CallFunc::create([](eng::Node* n) { n->removeFromParent(); })));

        eng::Sprite* fish = eng::Sprite::createWithSpriteFrame(spin->getFrames()[1]);
        fish->addChild(eng::Sprite::createWithTexture(sheet), -1); // its shadow
        scene->addChild(fish, 2);
        fish->runAction(
            eng::Sequence::create(eng::MoveBy::create(0.7f, {200, 0}), eng::RemoveSelf::create()));
        fish->runAction(eng::RepeatForever::create(eng::Animate::create(spin)));
        for (int f = 0; f < 48; ++f)
            d->mainLoop();
    };
    for (int i = 0; i < 4; ++i)
        batch(); // storage and recycled memory reach their steady state
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = eng::allocations::count();
        batch();
        allocations += eng::allocations::count() - before;
    }
    state.counters["allocs_per_batch"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["nodes_left"] = static_cast<double>(scene->getChildrenCount());
    spin->release();
    sheet->release();
    eng::Director::destroyInstance();
}
BENCHMARK(BM_ShortLivedEffects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
