/*
 * Turns a launch-time string into one reward layer shown over a round. setLaunchRequest() stores
 * the string and openFromEnvironment() later matches it by name, so the request has to be set
 * before the round asks. The return value steers the caller: true means a layer takes the place of
 * the login-reward step, false lets that step go ahead.
 */
#include "ui/LayerPreview.h"

#include <cstdlib>
#include <string>

#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "data/JsonDataUtil.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"
#include "ui/CongratulationsLayer.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"
#include "ui/LevelUpLayer.h"
#include "ui/LoginReward.h"
#include "ui/RewardArt.h"

namespace layerpreview {

namespace {
std::string g_request;
}

void setLaunchRequest(const std::string& what) { g_request = what; }

bool openFromEnvironment(FishGameLayer* playLayer) {
    static bool done = false;
    // An empty request or a null layer returns before the latch is set, so a later call can still
    // succeed. Past this point the request is used up, even if its name turns out to be unknown.
    if (done || g_request.empty() || !playLayer)
        return false;
    done = true;
    const std::string what = g_request;
    eng::logInfo("ui", "preview: opening '%s'", what.c_str());
    if (what == "tasks") {
        if (auto* scene = dynamic_cast<FishGameScene*>(playLayer->getParent()))
            scene->FishTaskManager(0);
        return false; // the day's login panel, if any, still comes
    }
    // A prefix match, with the number read from offset 6: "login:3" gives 3. "login:" gives 0,
    // which LoginReward::init() turns into day 1. The stored login keys really are overwritten,
    // because the panel reads its state from them.
    if (what.rfind("login:", 0) == 0) {
        const int day = std::atoi(what.c_str() + 6);
        eng::UserDefault::getInstance()->setIntegerForKey("LoginDaily", day);
        eng::UserDefault::getInstance()->setIntegerForKey("LoginRecv", 0);
        CommonGlobal::getInstance()->setDayLoginTimes(0);
        return hudui::showModal(LoginReward::create());
    }
    if (what == "levelup") {
        // The preview shows the level after the player's current one, so a player at level 4 sees
        // level 5 with the gold of record 5.
        const int level =
            saturating::add32(PlayerInfoManager::getInstance()->getPlayerInfo()->player_level, 1);
        JsonDataUtil* data = JsonDataUtil::getInstance();
        const long long gold = data ? data->m_playerModelConfig.m_datas[level].gold : 0;
        if (LevelUpLayer* party = LevelUpLayer::create(level, gold))
            playLayer->addChild(party, layerorder::kLevelUpZ);
        return true; // alone on screen, not under the day's login panel
    }
    if (what == "congratulation") {
        CongratulationsLayer* note = CongratulationsLayer::create(rewardart::coinMessage(1200));
        if (auto* scene = dynamic_cast<FishGameScene*>(playLayer->getParent()); note && scene) {
            note->setDelegate(scene);
            hudui::showModalOn(scene, note, layerorder::kRewardZ);
        }
        return true;
    }
    eng::logWarning("ui",
                    "preview: REEFSHOT_OPEN='%s' names nothing (tasks, login:N, levelup, congratulation)",
                    what.c_str());
    return false;
}

} // namespace layerpreview
