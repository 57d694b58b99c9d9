#include "FreshState.h"

#include <gtest/gtest.h>

#include "Game/EntityFactory.h"
#include "Game/FishCollectLogic.h"
#include "Game/FishGameData.h"
#include "Game/FishLogic.h"
#include "Game/GB2ShapeCache.h"
#include "Game/PlayerOperateManager.h"
#include "Game/RoundStats.h"
#include "Game/SuperLightManager.h"
#include "data/JsonDataUtil.h"
#include "data/LanguageUtils.h"
#include "data/TextUtils.h"
#include "data/ZpackUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/host/EngineHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/io/WriterThread.h"
#include "engine/runtime/Director.h"
#include "platform/Analytics.h"
#include "platform/AudioManager.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/GameTaskManager.h"
#include "ui/HudPurchase.h"
#include "ui/LaunchOptions.h"
#include "ui/TestStoreLayer.h"

namespace testsupport {

void freshProcessState() {
    // Saves still on their way land in the folder they were made for, before anything moves it.
    if (PlayerInfoManager::s_UserInfoManager)
        PlayerInfoManager::s_UserInfoManager->flushSave();
    eng::WriterThread::flushAll(); // the settings and the order book too
    // Scenes first: their destructors still reach for the singletons below.
    eng::Director::destroyInstance();
    eng::AutoreleasePool::getInstance()->clear();

    FishCollectLogic::destoryInstance();
    FishLogic::destoryInstance();
    GameTaskManager::DesrotyInstance();
    SuperLightManager::destoryInstance();
    PlayerOperateManager::destoryInstance();
    EntityFactory::closeInstance();
    FishGameData::closeInstance();
    GB2ShapeCache::purgeSharedGB2ShapeCache();
    JsonDataUtil::DestoryInstance();
    PlayerInfoManager::DesToryUserInfoManager();
    CommonGlobal::destoryInstance();
    TextUtils::destoryInstance();
    LanguageUtils::destoryInstance();
    AudioManager::destoryInstance();
    hudpay::sentRequests().clear();
    RoundStats::betweenRounds() = RoundStats(); // a grant of an earlier test is no round's

    TestStoreLayer::resetMode();
    applyLaunchOptions(LaunchOptions());
    Analytics::setLogFile("");
    eng::setLogSink(nullptr);

    eng::UserDefault::destroyInstance();
    eng::WriterThread::flushAll(); // what the scenes' ends handed over
    eng::EngineHost::shutdown();   // caches, fonts, audio and the clock, as a program's exit leaves them
    ZpackUtil::closeInstance();
    eng::FileUtils::destroyInstance();
    eng::AutoreleasePool::getInstance()->clear();
}

namespace {
class FreshStateListener : public ::testing::EmptyTestEventListener {
    // Per suite, not per test: a suite's SetUpTestSuite may install what all its tests share.
    void OnTestSuiteStart(const ::testing::TestSuite&) override { freshProcessState(); }
};

const bool s_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateListener);
    return true;
}();
} // namespace

} // namespace testsupport
