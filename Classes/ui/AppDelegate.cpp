#include "ui/AppDelegate.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/scene/Scene.h"

#if __has_include("ui/FishLoginScene.h")
#include "ui/FishLoginScene.h"
#define REEFSHOT_HAVE_LOGIN_SCENE 1
#endif

namespace {
// Until the title scene exists the game starts on a plain sea-blue screen with its name.
eng::Scene* createPlaceholderScene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (auto* sea = eng::ColorLayer::create(eng::Color4B(8, 52, 96, 255))) scene->addChild(sea, -1);
    if (auto* title = eng::Label::createWithSystemFont("reefshot", "", 48.f)) {
        title->setPosition(win.width / 2.f, win.height / 2.f);
        scene->addChild(title);
    }
    return scene;
}
} // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

eng::Size AppDelegate::designResolutionFor(float frameWidth, float frameHeight) {
    const float ratio = frameHeight > 0.f ? frameWidth / frameHeight : 0.f;
    if (ratio > 1.5f) return eng::Size(1136.f, 640.f);
    // 4:3 lands exactly on the bound (1.3333334 in float) and belongs to the lower row.
    if (ratio > 1.3333334f) return eng::Size(960.f, 640.f);
    return eng::Size(960.f, 720.f);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getView()) director->setView(eng::View::create("My Game"));

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    const eng::Size frame = director->getView()->getFrameSize();
    const eng::Size design = designResolutionFor(frame.width, frame.height);
    director->setDesignResolutionSize(design.width, design.height);

    eng::FileUtils::getInstance()->setSearchPaths({"image", "image/game"});
    director->setContentScaleFactor(1.f);

#ifdef REEFSHOT_HAVE_LOGIN_SCENE
    eng::Scene* first = FishLoginScene::create();
#else
    eng::Scene* first = createPlaceholderScene();
#endif
    if (!first) return false;
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }
