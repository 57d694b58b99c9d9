// The one place the launch options reach the game: each part gets the values it acts on, so no
// part has to reach back for the desktop's flags or the environment.
#include "Game/AutoPlayer.h"
#include "Game/RoundReport.h"
#include "data/LanguageUtils.h"
#include "data/LocalText.h"
#include "data/RoundRandom.h"
#include "data/ZpackUtil.h"
#include "platform/DesktopJavaSide.h"
#include "ui/FishLoginScene.h"
#include "ui/HudDebugScript.h"
#include "ui/LaunchOptions.h"
#include "ui/LayerPreview.h"
#include "ui/PurchaseNotice.h"
#include "ui/TestStoreLayer.h"

void applyLaunchOptions(const LaunchOptions& options) {
    roundrandom::useLaunchSeed(options.seedGiven, options.seed);
    AutoPlayer::Launch robot;
    robot.enabled = options.autoplay;
    robot.seed = options.seedGiven ? options.seed : 1;
    robot.noGift = options.autoplayNoGift;
    robot.noSummon = options.autoplayNoSummon;
    AutoPlayer::configure(robot);
    RoundReport::Launch report;
    // The robot's runs, a window's player, and recorded or replayed sessions see how it ended.
    report.summaryAtExit =
        options.autoplay || !options.headless || !options.record.empty() || !options.replay.empty();
    report.timelinePeriod = options.timelinePeriod;
    RoundReport::configure(report);
    DesktopJavaSide::setPurchaseHandler(&TestStoreLayer::handle);
    DesktopJavaSide::setAppWallHandler([] { PurchaseNotice::show(localText("more_desktop")); });
    TestStoreLayer::setLaunchDefaults(options.testStore, options.headless, options.autoplay);
    FishLoginScene::setHeadless(options.headless);
    huddebug::setLaunchScript(options.hudScript);
    layerpreview::setLaunchRequest(options.openLayer);
    LanguageUtils::setDeviceLocale(options.language);
    ZpackUtil::setTrace(options.zpackTrace);
}
