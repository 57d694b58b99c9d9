#include "ui/FishLoginScene.h"

#include <cstdio>
#include <cstdlib>

#include "Game/AutoPlayer.h"
#include "Game/GameDataCheck.h"
#include "Game/RoundHooks.h"
#include "GameVersion.h"
#include "data/LocalText.h"
#include "data/RoundRandom.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/GameButtons.h"
#include "ui/HudModal.h"
#include "ui/LaunchOptions.h"
#include "ui/LayerOrder.h"
#include "ui/LoginLoadingScene.h"
#include "ui/TitleArt.h"

namespace {
bool g_adCached = false;
bool g_headless = false;

// Title layout, in background points (the music button and version in window points).
constexpr int kButtonZ = 100;
constexpr float kMoreInset = 70.f; // from the background's left edge to the MORE button's side
constexpr float kMoreY = 600.f;
constexpr float kMoreMinLeft = 10.f; // least room left of MORE when a 4:3 window crops the sides
constexpr int kMusicZ = 10;
const eng::Vec2 kMusicAt(100.f, 100.f);
constexpr float kVersionFontSize = 18.f;
constexpr float kVersionInset = 8.f;
constexpr uint8_t kVersionOpacity = 170;
constexpr float kAutoStartDelay = 1.5f;
} // namespace

FishLoginScene* FishLoginScene::create() { return eng::createAutoreleased<FishLoginScene>(); }

FishLoginScene::FishLoginScene() {
    CommonMsgHandler::sharedMsgHandler()->connect(this, &FishLoginScene::didGetHttpData);
}

FishLoginScene::~FishLoginScene() { CommonMsgHandler::sharedMsgHandler()->disconnect(this); }

bool FishLoginScene::init() {
    if (!CommonScene::init())
        return false;
    if (!g_adCached) {
        roundhooks::cacheAd();
        g_adCached = true;
    }
    roundrandom::seed();
    const int n = static_cast<int>(lrand48() % 3) + 1;
    CommonGlobal::getInstance()->backgroundNumber = n;

    eng::Sprite* bg = titleart::addBackground(this, n);
    buildStartAndMore(bg);
    runNewDayCheck();
    loadRoundFrames();
    buildMusicButtons(bg);
    addBubbles();
    addVersionLabel();

    // The autoplay player presses start itself after a short look at the title.
    if (AutoPlayer::enabled()) {
        m_autoStart = kAutoStartDelay;
        scheduleOnce([this](float) { Login_CallBack(); }, m_autoStart, "autoStart");
    }
    return true;
}

void FishLoginScene::buildStartAndMore(eng::Sprite* bg) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size bs = bg->getContentSize();
    if ((m_startButton = gamebuttons::fromFile("begin_01.png", [this]() { Login_CallBack(); }))) {
        m_startButton->setPosition(bs.width / 2, bs.height / 3);
        bg->addChild(m_startButton, kButtonZ);
    }
    if (ZqGameButton* more = gamebuttons::fromFile("bt_more.png", [this]() { moreAppClicked(); })) {
        more->setPosition(more->getContentSize().width / 2 + kMoreInset, kMoreY);
        // The background is wider than a 4:3 screen and is cropped at the sides: keep the button
        // whole on screen there rather than half off the left edge.
        const float left = win.width / 2 - bs.width / 2 + kMoreInset;
        if (left < kMoreMinLeft)
            more->setPositionX(more->getPositionX() + (kMoreMinLeft - left));
        bg->addChild(more, kButtonZ);
    }
}

void FishLoginScene::loadRoundFrames() {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("frames/ui2.plist", "frames/ui2.png");
    // The music buttons come from the interface sheet, the biggest picture of the first title
    // frame: its decoding starts now, while the rest of the title is built.
    if (eng::Texture2D* sheet = eng::TextureCache::getInstance()->addImage("frames/ui2.png"))
        sheet->decodeInBackground();
    frames->addSpriteFramesWithFile("frames/EnergyBullet.plist", "frames/EnergyBullet.png");
    for (int i = 1000; i <= 1012; ++i) {
        char plist[48], png[48];
        std::snprintf(plist, sizeof plist, "animation/fish_%4d.plist", i);
        std::snprintf(png, sizeof png, "animation/fish_%4d.png", i);
        frames->addSpriteFramesWithFile(plist, png);
    }
}

void FishLoginScene::buildMusicButtons(eng::Sprite* bg) {
    const bool paused = eng::UserDefault::getInstance()->getIntegerForKey("AudioStatus", 0) != 0;
    m_musicOnButton = gamebuttons::fromFrame("audio_on.png", [this]() { AudioCallback(); });
    m_musicOffButton = gamebuttons::fromFrame("audio_off.png", [this]() { AudioCallback(); });
    for (ZqGameButton* b : {m_musicOnButton, m_musicOffButton}) {
        if (!b)
            continue;
        b->setAnchorPoint(eng::Vec2(0, 0));
        b->setPosition(kMusicAt);
        bg->addChild(b, kMusicZ);
    }
    if (m_musicOnButton)
        m_musicOnButton->setVisible(!paused);
    if (m_musicOffButton)
        m_musicOffButton->setVisible(paused);
}

void FishLoginScene::addBubbles() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 spots[] = {{win.width / 3, win.height / 3},
                               {2 * win.width / 3, 2 * win.height / 3},
                               {3 * win.width / 4, win.height / 3}};
    for (const eng::Vec2& p : spots) {
        if (auto* bubbles = eng::ParticleSystem::create("particles/bubble.plist")) {
            bubbles->setPosition(p);
            addChild(bubbles, layerorder::kTitleBubblesZ);
        }
    }
}

void FishLoginScene::addVersionLabel() {
    // Small and dim in the bottom-right corner, where no button sits at any window shape, so a
    // player's report can say which build it came from.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Label* version =
        eng::Label::createWithSystemFont(std::string("v") + reefshot::gameVersion(), "", kVersionFontSize);
    version->setAnchorPoint(eng::Vec2(1, 0));
    version->setPosition(win.width - kVersionInset, kVersionInset);
    version->setColor(eng::Color3B(200, 225, 240));
    version->setOpacity(kVersionOpacity);
    addChild(version, layerorder::kTitleVersionZ, kVersionTag);
}

void FishLoginScene::onEnter() {
    roundhooks::showBanner();
    CommonScene::onEnter();
    // A round that failed while being set up comes back here to be told.
    if (!gamedatacheck::pendingRefusal().empty())
        showDataRefusal(gamedatacheck::pendingRefusal());
}

void FishLoginScene::Login_CallBack() {
    unschedule("autoStart");
    if (LoginLoadingScene* loading = LoginLoadingScene::create()) {
        eng::Director::getInstance()->replaceScene(loading);
        return;
    }
    const std::string& file = gamedatacheck::pendingRefusal();
    showDataRefusal(file.empty() ? std::string("?") : file);
}

void FishLoginScene::showDataRefusal(const std::string& named) {
    // A copy first: the name may be the pending refusal itself, which the next line clears.
    const std::string file = named;
    gamedatacheck::clearPendingRefusal();
    std::string text = localText("files_damaged");
    if (text == "files_damaged" || text.empty()) // the text file itself may be what is damaged
        text = "A game file is damaged; reinstall to play:";
    const std::string message = text + "\n" + file;
    std::fprintf(stderr, "reefshot: %s %s\n", text.c_str(), file.c_str());
    // One message at a time: a second START while it shows does not stack another.
    if (!getChildByTag(layerorder::kDataRefusalTag)) {
        std::string ok = localText("Confirm");
        if (ok == "Confirm" || ok.empty())
            ok = "OK";
        // No delegate: OK only closes the message (this scene's own delegate would quit the game).
        if (CommonDialog* dialog = CommonDialog::create("", message, {ok}, nullptr)) {
            dialog->setCloseBtnVisible(false);
            hudui::showModalOn(this, dialog, layerorder::kTitleDialogZ, layerorder::kDataRefusalTag);
        }
    }
    if (g_headless) {
        setRequestedExitStatus(3);
        eng::Director::getInstance()->end();
    }
}

void FishLoginScene::setHeadless(bool headless) { g_headless = headless; }

void FishLoginScene::moreAppClicked() { roundhooks::playAd("AppWall"); }

void FishLoginScene::AudioCallback() { gamebuttons::toggleMusic(m_musicOnButton, m_musicOffButton); }

void FishLoginScene::backBottonClick() {
    roundhooks::playAd("");
    CommonDialog* dialog = CommonDialog::create("", localText("exit_game"), {localText("Confirm")}, this);
    // Above the bubbles, which would otherwise drift over the question.
    hudui::showModalOn(this, dialog, layerorder::kTitleDialogZ);
}

void FishLoginScene::clickedButtonAtIndex(CommonDialog*, int) {
    roundhooks::playAd("");
    // The process ends with the loop; nothing after this point may be relied on to save.
    PlayerInfoManager::getInstance()->saveAll();
    roundhooks::exitToLogin();
}
