#pragma once
// A real game screen for the HUD scenarios: the shipped resources of the build tree, a scratch
// writable folder, the simulated clock, and helpers that press buttons and the back key through the
// director's input queue at given game times.
#include <gtest/gtest.h>

#include "../support/FreshState.h"
#include "../support/QuietSea.h"
#include "ui/LayerOrder.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Game/ScratchFiles.h"
#include "Game/EntityFactory.h"
#include "Game/FishGameData.h"
#include "Game/FishGameScene.h"
#include "Game/GB2ShapeCache.h"
#include "Game/GameScreen.h"
#include "data/JsonDataUtil.h"
#include "data/TextUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "platform/Analytics.h"
#include "platform/AudioManager.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishPayLayer.h"
#include "ui/HudPurchase.h"
#include "ui/ZqGameButton.h"

namespace hudtest {

/// The purchase confirmation dialog the HUD opens.
using PayDialog = FishPayLayer;

class HudScene : public ::testing::Test {
protected:
    /// Runs before the game scene is created (coins, user-default keys, the free-bomb flag).
    virtual void beforeScene() {}
    /// The window the game lays itself out for, in design points.
    virtual eng::Size screenSize() const { return eng::Size(1136, 640); }
    /// No fish swim: for scenarios that wait minutes of game time on the HUD's own timers.
    virtual bool quietSea() const { return false; }

    void SetUp() override {
        char tmpl[] = "/tmp/reefshot_hud_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_scratch = tmpl;
        eng::setLogSink([this](eng::LogLevel, const std::string& line) { m_log.push_back(line); });
        eng::Clock::useSimulated(1'700'000'000'000);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(std::string(REEFSHOT_BINARY_DIR) + "/Resources");
        files->setSearchPaths({"image", "image/game"});
        files->setWritablePath(m_scratch);
        eng::UserDefault::destroyInstance();
        Analytics::setLogFile(m_scratch + "/analytics.log");
        eng::AudioEngine::install(std::make_unique<eng::NullAudioEngine>());

        director = eng::Director::getInstance();
        const eng::Size screen = screenSize();
        director->setDesignResolutionSize(screen.width, screen.height);
        GameScreen::forceSize(screen);
        JsonDataUtil::setScreenSize(screen);
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("frames/ui2.plist", "frames/ui2.png");
        frames->addSpriteFramesWithFile("frames/EnergyBullet.plist", "frames/EnergyBullet.png");
        frames->addSpriteFramesWithFile("animation/bullet_net.plist", "animation/bullet_net.png");
        frames->addSpriteFramesWithFile("animation/explosion.plist", "animation/explosion.png");
        for (int i = 1000; i <= 1020; ++i)
            frames->addSpriteFramesWithFile("animation/fish_" + std::to_string(i) + ".plist",
                                            "animation/fish_" + std::to_string(i) + ".png");
        GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("animation/fishshapedef.plist");
        PlayerInfoManager::getInstance()->initPlayerInfo();
        ASSERT_NE(JsonDataUtil::getInstance(), nullptr);
        hudpay::sentRequests().clear();
        hudpay::setGrantAtOnce(false);
        beforeScene();
        if (quietSea())
            m_quietSea = std::make_unique<testsupport::QuietSea>();

        EnterTableProt prot;
        prot.batteries = JsonDataUtil::getInstance()->getBattery();
        prot.fishIds = JsonDataUtil::getInstance()->getFishModel();
        game = FishGameScene::create(prot);
        ASSERT_NE(game, nullptr);
        director->runWithScene(game);
        director->setAnimationInterval(1.0 / 60.0);
    }

    void TearDown() override {
        game = nullptr;
        testsupport::freshProcessState();
        m_quietSea.reset();
        const std::string cmd = "rm -rf '" + m_scratch + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << m_scratch;
    }

    /// Game seconds since the scene started running.
    double now() const { return m_frames / 60.0; }
    void frame() {
        director->mainLoop();
        ++m_frames;
    }
    /// Runs frames until game time `t`, calling `each` after every frame.
    void runUntil(double t, const std::function<void()>& each = nullptr) {
        while (now() + 1e-9 < t) {
            frame();
            if (each)
                each();
        }
    }
    void runFor(double seconds) { runUntil(now() + seconds); }

    /// A finger down and up at the centre of `node`, over two frames.
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size s = node->getContentSize();
        const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        director->queueTouch(eng::TouchPhase::Began, 7, at);
        frame();
        director->queueTouch(eng::TouchPhase::Ended, 7, at);
        frame();
    }
    /// A finger down and up at a point of the screen, over two frames.
    void tapAt(const eng::Vec2& at) {
        director->queueTouch(eng::TouchPhase::Began, 7, at);
        frame();
        director->queueTouch(eng::TouchPhase::Ended, 7, at);
        frame();
    }
    /// The main button of the purchase and gift dialogs, where their layout puts it: on the
    /// 540 x 340 panel centred on the screen, at (270, 68) with anchor (0.5, 0.8).
    void confirmDialog() {
        const eng::Size win = director->getWinSize();
        eng::Texture2D* button = eng::TextureCache::getInstance()->addImage("btn_di.png");
        ASSERT_NE(button, nullptr);
        const float h = button->getContentSize().height;
        tapAt(eng::Vec2(win.width / 2, win.height / 2 - 170 + 68 - 0.3f * h));
    }
    /// The close button in the panel's top right corner, 15 points in.
    void closeDialog() {
        const eng::Size win = director->getWinSize();
        tapAt(eng::Vec2(win.width / 2 + 255, win.height / 2 + 155));
    }
    void backKey() {
        director->queueKey(eng::KeyCode::Back, true);
        director->queueKey(eng::KeyCode::Back, false);
        frame();
    }

    /// The first node named `name` below `root`, depth first.
    static eng::Node* find(eng::Node* root, const std::string& name) {
        if (!root)
            return nullptr;
        for (eng::Node* child : root->getChildren()) {
            if (child->getName() == name)
                return child;
            if (eng::Node* hit = find(child, name))
                return hit;
        }
        return nullptr;
    }
    eng::Node* hudButton(const std::string& name) {
        return find(game->getChildByTag(layerorder::kHudLayerTag), name);
    }
    PlayerInfo* player() { return PlayerInfoManager::getInstance()->getPlayerInfo(); }
    const RoomModel& roomOne() { return JsonDataUtil::getInstance()->m_roomModelConfig.m_datas[1]; }
    bool logged(const std::string& needle) const {
        for (const auto& l : m_log)
            if (l.find(needle) != std::string::npos)
                return true;
        return false;
    }

    eng::Director* director = nullptr;
    FishGameScene* game = nullptr;

private:
    std::string m_scratch;
    std::unique_ptr<testsupport::QuietSea> m_quietSea;
    std::vector<std::string> m_log;
    long m_frames = 0;
};

} // namespace hudtest
