#pragma once
// A game world as the game scene builds it (seven systems, scene order), on a simulated clock, with
// small hand-made tables, frames and fish shapes. Shared by the simulation tests and benchmarks.
#include "Game/AnimateSystem.h"
#include "Game/BoundaryCheckSystem.h"
#include "Game/CollidDetectionSystem.h"
#include "Game/EntityFactory.h"
#include "Game/FishGameData.h"
#include "Game/FishTime.h"
#include "Game/FollowPathSystem.h"
#include "Game/GB2ShapeCache.h"
#include "Game/GameScreen.h"
#include "Game/InputSystem.h"
#include "Game/MovementSystem.h"
#include "Game/RenderSystem.h"

#include "artemis/SystemManager.h"
#include "artemis/World.h"

#include "engine/io/PlistReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

constexpr float kWidth = 1136.f, kHeight = 640.f;
constexpr int kBattery = 1, kBulletId = 10001, kFish = 1001, kExplodingFish = 1002, kBigFish = 1003;
constexpr int64_t kStartMillis = 1700000000000;

inline int64_t engineClockNanos() { return static_cast<int64_t>(eng::Clock::monotonicSeconds() * 1e9); }

inline void addFrame(const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 255);
    eng::Texture2D* texture = eng::Texture2D::createWithPixels(pixels.data(), w, h);
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::createWithTexture(texture,
                                            eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))),
        name);
}

/// A box shape of w x h points around the anchor (0.5, 0.5), category 2, mask 12.
inline std::string fishShapeBody(const std::string& name, float w, float h) {
    auto pt = [](float x, float y) {
        return "<string>{" + std::to_string(x) + "," + std::to_string(y) + "}</string>";
    };
    return "<key>" + name +
           "</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string><key>fixtures</key><array>"
           "<dict><key>filter_categoryBits</key><integer>2</integer><key>filter_maskBits</key><integer>12</"
           "integer>"
           "<key>filter_groupIndex</key><integer>0</integer><key>friction</key><real>0</real>"
           "<key>density</key><real>1</real><key>restitution</key><real>0</real><key>isSensor</"
           "key><integer>0</integer>"
           "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array><array>" +
           pt(-w / 2, -h / 2) + pt(w / 2, -h / 2) + pt(w / 2, h / 2) + pt(-w / 2, h / 2) +
           "</array></array></dict></array></dict>";
}

/// Replaces the shape of fish 1001 by a box of w x h points.
inline void setFishShape(float w, float h) {
    const std::string file = "<plist><dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                             "<key>ptm_ratio</key><real>32</real></dict><key>bodies</key><dict>" +
                             fishShapeBody("fish_1001_01", w, h) + "</dict></dict></plist>";
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithDictionary(
        eng::PlistReader::readBuffer(file.data(), file.size(), "test shapes"), "test shapes");
}

/// Tables, frames and shapes of three fish kinds (1002 explodes over a quarter of the screen) and one cannon.
inline void installContent() {
    GameScreen::forceSize(eng::Size(kWidth, kHeight));
    FishGameData* data = FishGameData::installUnloaded();
    data->battery(kBattery).bulletId = kBulletId;
    BulletModel& bullet = data->bullet(kBulletId);
    bullet.speed = 600.f;
    bullet.rang = 60.f;
    bullet.reslId = "bullet01";
    bullet.netId = "net01";
    const int kinds[3] = {kFish, kExplodingFish, kBigFish};
    for (int kind : kinds)
        data->cfish(kind).reslId = kind;
    data->cfish(kExplodingFish).explosion = 0.25;
    data->m_animateFrameConfig[kFish] = {4, 1.33f};

    addFrame("fish_1001_01.png", 100, 40);
    for (int i = 2; i <= 4; ++i)
        addFrame("fish_1001_0" + std::to_string(i) + ".png", 100, 40);
    addFrame("fish_1002_01.png", 100, 40);
    addFrame("fish_1003_01.png", 200, 80);
    for (int i = 1; i <= 4; ++i)
        addFrame("bullet01_01_0" + std::to_string(i) + ".png", 30, 60);
    addFrame("net01_01.png", 120, 120);
    addFrame("laser01.png", 60, 600);

    const std::string file = "<plist><dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                             "<key>ptm_ratio</key><real>32</real></dict><key>bodies</key><dict>" +
                             fishShapeBody("fish_1001_01", 100, 40) + fishShapeBody("fish_1002_01", 100, 40) +
                             fishShapeBody("fish_1003_01", 200, 80) + "</dict></dict></plist>";
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithDictionary(
        eng::PlistReader::readBuffer(file.data(), file.size(), "test shapes"), "test shapes");
}

class SimWorld {
public:
    SimWorld() {
        eng::Clock::useSimulated(kStartMillis);
        FishTime::setClock(&engineClockNanos);
        layer = eng::Node::create();
        layer->retain();
        layer->onEnter(); // a running layer, so the actions of its sprites can play
        artemis::SystemManager* sm = world.getSystemManager();
        movement = sm->setSystem(new MovementSystem());
        render = sm->setSystem(new RenderSystem(layer));
        collision = sm->setSystem(new CollidDetectionSystem(&netHits, &bombHits));
        boundary = sm->setSystem(new BoundaryCheckSystem());
        animate = sm->setSystem(new AnimateSystem(layer));
        path = sm->setSystem(new FollowPathSystem());
        input = sm->setSystem(new InputSystem(1));
        sm->initializeAll();
        EntityFactory::getInstance()->init(&world, 1);
    }
    ~SimWorld() {
        FishTime::setClock(nullptr);
        eng::Clock::useReal();
    }
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    /// One frame as the game scene runs it; the hit maps are left for the caller to read.
    void frame(float dt = 1.f / 60.f, bool advanceClock = true) {
        if (advanceClock)
            eng::Clock::advance(dt);
        world.loopStart();
        world.setDelta(dt);
        movement->process();
        render->process();
        animate->process();
        boundary->process();
        collision->process();
        path->process();
        if (runActions)
            eng::Director::getInstance()->getActionManager()->update(dt);
        eng::AutoreleasePool::getInstance()->clear(); // the director's end of frame
    }
    int64_t now() const { return eng::Clock::nowMillis(); }

    /// Also plays the sprites' actions each frame, as the director does after the scene's update.
    bool runActions = false;

    CollidDetectionSystem::NetHits netHits;
    CollidDetectionSystem::BombHits bombHits;
    struct PoolDrain {
        ~PoolDrain() { eng::AutoreleasePool::getInstance()->clear(); }
    } poolDrain;
    struct LayerHolder {
        eng::Node* node = nullptr;
        ~LayerHolder() {
            if (node)
                node->release();
        }
    } layerHolder;
    eng::Node*& layer = layerHolder.node;
    // Declared last so it goes first: entities (and their bodies) die before the systems and layer.
    artemis::World world;
    MovementSystem* movement = nullptr;
    RenderSystem* render = nullptr;
    CollidDetectionSystem* collision = nullptr;
    BoundaryCheckSystem* boundary = nullptr;
    AnimateSystem* animate = nullptr;
    FollowPathSystem* path = nullptr;
    InputSystem* input = nullptr;
};

} // namespace simtest
