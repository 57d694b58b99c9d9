#include "ui/DailyTaskSteps.h"

#include <cstdio>

#include "data/JsonDataUtil.h"
#include "engine/io/UserDefault.h"
#include "platform/Analytics.h"
#include "player/CoinLedger.h"
#include "player/PlayerInfoManager.h"
#include "ui/CommonScene.h"
#include "ui/CongratulationsLayer.h"
#include "ui/GameTaskLayer.h"
#include "ui/GameTaskManager.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"
#include "ui/RewardArt.h"

namespace dailytasks {
namespace {
std::string missionName(int32_t taskId) {
    char name[24];
    std::snprintf(name, sizeof name, "Task%d", taskId);
    return name;
}

void payCoins(int64_t coins, const char* reason) { coinledger::add(coins, reason); }
} // namespace

void startTask(GameTaskLayer* board, bool& taskActive) {
    GameTaskManager* tasks = GameTaskManager::getInstance();
    if (board) {
        board->showTask();
        board->setTaskInfo(tasks->getFishId(), tasks->getProgress(), tasks->getTarget(), tasks->getReward(),
                           0);
    }
    taskActive = true;
    Analytics::missionBegin(missionName(tasks->getTaskId()));
    tasks->setCountDown(kShowSeconds);
}

void countdownStep(GameTaskLayer* board, float dt) {
    GameTaskManager* tasks = GameTaskManager::getInstance();
    const float left = tasks->getCountDown() - dt;
    if (left < 0.f) {
        if (board)
            board->hideTask();
        return;
    }
    tasks->setCountDown(left);
}

CongratulationsLayer* countCatch(CommonScene* scene, CongratulationsLayerDelegate* delegate,
                                 GameTaskLayer* board, bool& taskActive, int fishId, bool* completed) {
    if (completed)
        *completed = false;
    GameTaskManager* tasks = GameTaskManager::getInstance();
    // Once the chain is complete (the gift may have bought it out while a task was running) the
    // task on the board has been paid: counting on would pay it again.
    if (tasks->getDailyTaskCompleteState() != 0 || fishId != tasks->getFishId())
        return nullptr;
    tasks->setProgress(tasks->getProgress() + 1);
    if (tasks->getProgress() < tasks->getTarget()) {
        tasks->updateTaskProcess();
        if (board) {
            board->updateTaskInfo(tasks->getProgress(), tasks->getTarget());
            if (tasks->getProgress() == tasks->getTarget() - 1) {
                // One fish to go: remind the player, for a display time of its own (an expired
                // countdown would hide the board again on the next frame).
                board->showTask();
                tasks->setCountDown(kShowSeconds);
            }
        }
        return nullptr;
    }

    taskActive = false;
    if (completed)
        *completed = true;
    if (board)
        board->hideTask();
    Analytics::missionCompleted(missionName(tasks->getTaskId()));
    const int32_t reward = tasks->getReward();
    tasks->resetTaskInfo();
    payCoins(reward, "task");

    CongratulationsLayer* note = CongratulationsLayer::create(rewardart::coinMessage(reward));
    if (!note || !scene)
        return nullptr;
    note->setDelegate(delegate);
    hudui::showModalOn(scene, note, layerorder::kRewardZ);
    return note;
}

bool nextTaskDue() { return GameTaskManager::getInstance()->getDailyTaskCompleteState() == 0; }

int64_t applyTaskGift() {
    GameTaskManager* tasks = GameTaskManager::getInstance(); // first use stores the chain's start
    eng::UserDefault* store = eng::UserDefault::getInstance();
    int64_t paid = 0;
    // A chain finished in this process was paid already. A key reset by a new day while the chain
    // runs reads 0: the task on the board is then the one the player is buying out.
    if (tasks->getDailyTaskCompleteState() == 0) {
        int32_t from = store->getIntegerForKey("TaskRoomId", 0);
        if (from < 1)
            from = tasks->getTaskId();
        JsonDataUtil* data = JsonDataUtil::getInstance();
        for (int32_t t = from; data && t >= 1 && t <= GameTaskManager::kLastTask - 1; ++t)
            paid += data->m_dailyTaskModelConfig.m_datas[t].golden;
    }
    if (paid)
        payCoins(paid, "task gift");
    store->setIntegerForKey("TaskRoomId", GameTaskManager::kLastTask);
    tasks->resetTaskInfo();
    // A purchase's coins must not wait for the next autosave.
    PlayerInfoManager::getInstance()->setUserInfo();
    return paid;
}

} // namespace dailytasks
