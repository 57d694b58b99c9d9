/*
 * Takes the game from a view to a running login scene, and pauses it while it is in the
 * background. The view must exist before the design size is chosen, because that size comes from
 * the view's frame. Going to the background stops the loop before the save, and returning only
 * restarts the loop.
 */
#include "ui/AppDelegate.h"

#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/scene/Scene.h"
#include "player/PlayerInfoManager.h"
#include "ui/FishLoginScene.h"

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

// The bounds are strict: 1920x1080 (about 1.78) gets 1136x640, 960x640 (exactly 1.5) gets 960x640,
// and 1024x768 gets 960x720. A zero height counts as ratio 0 and takes the last size instead of
// dividing by zero.
eng::Size AppDelegate::designResolutionFor(float frameWidth, float frameHeight) {
    const float ratio = frameHeight > 0.f ? frameWidth / frameHeight : 0.f;
    if (ratio > 1.5f)
        return eng::Size(1136.f, 640.f);
    // 4:3 lands exactly on the bound (1.3333334 in float) and belongs to the lower row.
    if (ratio > 1.3333334f)
        return eng::Size(960.f, 640.f);
    return eng::Size(960.f, 720.f);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getView())
        director->setView(eng::View::create("My Game"));

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    const eng::Size frame = director->getView()->getFrameSize();
    const eng::Size design = designResolutionFor(frame.width, frame.height);
    director->setDesignResolutionSize(design.width, design.height);

    eng::FileUtils::getInstance()->setSearchPaths({"image", "image/game"});
    director->setContentScaleFactor(1.f);

    eng::Scene* first = FishLoginScene::create();
    if (!first)
        return false;
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    // A phone may end a paused game without another word: what the player has must be on disk now.
    PlayerInfoManager::getInstance()->saveAll();
}

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }
