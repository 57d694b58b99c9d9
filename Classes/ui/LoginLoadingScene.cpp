#include "ui/LoginLoadingScene.h"

#include <cstdio>

#include "Game/FishGameData.h"
#include "Game/FishGameScene.h"
#include "Game/FishLogic.h"
#include "Game/GB2ShapeCache.h"
#include "Game/GameDataCheck.h"
#include "Game/RoundHooks.h"
#include "data/JsonDataUtil.h"
#include "data/RoundRandom.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "platform/AudioManager.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishLoginScene.h"
#include "ui/RoundPreload.h"
#include "ui/TitleArt.h"

LoginLoadingScene::LoginLoadingScene() {
    AudioManager* audio = AudioManager::getInstance();
    audio->stopBackgroundMusic();
    char music[32];
    std::snprintf(music, sizeof music, "audio/BGSound%1d.mp3", 1);
    if (eng::UserDefault::getInstance()->getIntegerForKey("AudioStatus", 0) != 0) {
        // The player switched the music off (any non-zero value, as the switches read it): the
        // track waits paused, silent while it starts, so the switch can bring it back.
        eng::AudioEngine::getInstance()->setBackgroundMusicVolume(0.f);
        audio->playBackgroundMusic(music, true);
        audio->pauseBackgroundMusic();
    } else {
        audio->playBackgroundMusic(music, true);
    }
    audio->setBackgroundVolume(audio->getBackgroundVolumn());
}

LoginLoadingScene::~LoginLoadingScene() { unschedule("MonitorManager"); }

LoginLoadingScene* LoginLoadingScene::create() { return eng::createAutoreleased<LoginLoadingScene>(); }

bool LoginLoadingScene::init() {
    if (!CommonScene::init())
        return false;
    eng::Sprite* bg = titleart::addBackground(this, CommonGlobal::getInstance()->backgroundNumber);
    const eng::Size bs = bg->getContentSize();
    if ((m_barFrame = eng::Sprite::create("progress01_bg.png"))) {
        m_barFrame->setPosition(bs.width / 2, bs.height / 3);
        bg->addChild(m_barFrame);
    }
    if ((m_bar = eng::Sprite::create("progress01.png"))) {
        m_bar->setAnchorPoint(eng::Vec2(0, 0.5f));
        m_bar->setPosition(bs.width / 2 - m_bar->getContentSize().width / 2, bs.height / 3);
        m_bar->setTextureRect(eng::Rect(0, 0, 0, 28));
        bg->addChild(m_bar);
    }

    LoadResource();
    scheduleUpdate();
    PlayerInfoManager::getInstance()->initPlayerInfo();
    // The one data check: a round the data cannot carry is refused here, before anything runs.
    if (!gamedatacheck::runAtLoad())
        return false;
    roundrandom::seed();
    FishLogic::getInstance()->initInstance();
    schedule([this](float dt) { MonitorManager(dt); }, 0.2f, "MonitorManager");
    return true;
}

void LoginLoadingScene::onEnter() {
    roundhooks::showBanner();
    CommonScene::onEnter();
}

void LoginLoadingScene::onExit() {
    roundhooks::hideBanner();
    CommonScene::onExit();
}

void LoginLoadingScene::LoadResource() {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (int i = 1013; i <= 1020; ++i) {
        char plist[48], png[48];
        std::snprintf(plist, sizeof plist, "animation/fish_%4d.plist", i);
        std::snprintf(png, sizeof png, "animation/fish_%4d.png", i);
        frames->addSpriteFramesWithFile(plist, png);
    }
    frames->addSpriteFramesWithFile("animation/explosion.plist", "animation/explosion.png");
    frames->addSpriteFramesWithFile("animation/bullet_net.plist", "animation/bullet_net.png");
    frames->addSpriteFramesWithFile("animation/efc_gold_silver.plist", "animation/efc_gold_silver.png");
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("animation/fishshapedef.plist");
    // Big pictures of the round's effects: decoded here, so a first freeze or level-up does not
    // stall a frame of play.
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    for (const char* image : {"bd-01.png", "efc_yellow.png", "efc_cutscenes.png"})
        textures->addImage(image);
    roundpreload::readAhead();
    // Every sheet so far (the title's too) has only been read; the bar's frames decode them.
    m_toDecode = textures->waitingTextures();
    m_decoded = 0;
    m_loaded = true;
}

bool LoginLoadingScene::decodeNext() {
    // One picture a frame keeps every frame short and the bar moving, and replays stay exact.
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    while (m_decoded < m_toDecode.size()) {
        eng::Texture2D* texture = textures->getTextureForKey(m_toDecode[m_decoded++]);
        if (texture && !texture->isDecoded()) {
            // A body that will not decode would leave the round without that sheet (no cannon,
            // no buttons): the round is refused, naming the file, as for an unreadable table.
            if (!texture->decode() && m_damagedPicture.empty()) {
                m_damagedPicture = m_toDecode[m_decoded - 1];
                eng::logWarning("data", "data check: %s: the picture cannot be decoded; the round is refused",
                                m_damagedPicture.c_str());
            }
            break;
        }
    }
    return m_decoded >= m_toDecode.size();
}

void LoginLoadingScene::MonitorManager(float dt) { FishLogic::getInstance()->update(dt); }

void LoginLoadingScene::update(float dt) {
    CommonScene::update(dt);
    const bool decoded = decodeNext();
    if (!m_damagedPicture.empty()) {
        unscheduleUpdate();
        if (FishLoginScene* title = FishLoginScene::create()) {
            if (gamedatacheck::pendingRefusal().empty())
                gamedatacheck::setPendingRefusal(m_damagedPicture);
            eng::Director::getInstance()->replaceScene(title);
        }
        return;
    }
    const double share = m_toDecode.empty() ? 1.0 : static_cast<double>(m_decoded) / m_toDecode.size();
    const bool go = m_progress.frame(m_loaded && decoded, share);
    if (go)
        unscheduleUpdate();
    if (m_bar)
        m_bar->setTextureRect(eng::Rect(0, 0, static_cast<float>(m_progress.width()), 28));
    if (go) {
        EnterTableProt prot;
        JsonDataUtil* data = JsonDataUtil::getInstance();
        prot.batteries = data->getBattery();
        prot.fishIds = data->getFishModel();
        if (FishGameScene* scene = FishGameScene::create(prot)) {
            // The pictures the round made for itself are decoded in this last loading frame rather
            // than in the round's first one.
            eng::TextureCache* textures = eng::TextureCache::getInstance();
            for (const std::string& key : textures->waitingTextures())
                if (eng::Texture2D* texture = textures->getTextureForKey(key))
                    texture->decode();
            eng::Director::getInstance()->replaceScene(scene);
        } else if (FishLoginScene* title = FishLoginScene::create()) {
            // Never a silent stop on the loading bar: back to the title, which tells the player.
            const std::string& failed = FishGameData::lastFailedFile();
            if (gamedatacheck::pendingRefusal().empty())
                gamedatacheck::setPendingRefusal(failed.empty() ? "?" : failed);
            eng::Director::getInstance()->replaceScene(title);
        }
    }
}
