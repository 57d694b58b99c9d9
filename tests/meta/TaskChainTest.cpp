#include "../support/QuietSea.h"
#include "RoundFixture.h"

#include <vector>

#include "Game/FishGameScene.h"
#include "data/JsonDataUtil.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "ui/CongratulationsLayer.h"
#include "ui/DailyTaskSteps.h"
#include "ui/FishPayLayer.h"
#include "ui/GameTaskLayer.h"
#include "ui/GameTaskManager.h"
#include "ui/LoginReward.h"
#include "ui/TestStoreLayer.h"
#include "ui/ZqGameButton.h"

namespace {

// The dialog's confirm button: the wider of its two buttons (the other is the round close button).
ZqGameButton* confirmButtonOf(eng::Node* dialog) {
    ZqGameButton* best = nullptr;
    std::vector<eng::Node*> todo{dialog};
    while (!todo.empty()) {
        eng::Node* n = todo.back();
        todo.pop_back();
        if (auto* b = dynamic_cast<ZqGameButton*>(n))
            if (!best || b->getContentSize().width > best->getContentSize().width)
                best = b;
        for (eng::Node* c : n->getChildren())
            todo.push_back(c);
    }
    return best;
}

// Small targets so every path of the chain shows: 1 (done at once), 5 (reminder at 4), 2 and 3.
struct TaskRow {
    int id, fishId, num, golden;
};
const TaskRow kTasks[] = {{1, 1003, 1, 100}, {2, 1006, 5, 200}, {3, 1010, 2, 300}, {4, 1014, 3, 400}};

class TaskChain : public RoundFixture {
protected:
    testsupport::QuietSea quiet; // catches are counted by hand; the board's timers need no fish
    void SetUp() override {
        RoundFixture::SetUp();
        ASSERT_NE(startRoundOn(2026, 3, 10), nullptr);
        auto& table = JsonDataUtil::getInstance()->m_dailyTaskModelConfig.m_datas;
        table.clear();
        for (const TaskRow& t : kTasks)
            table[t.id] = DailyTaskModel{t.id, t.fishId, t.num, t.golden};
        // The first round of a day opens the login reward; this player closes it.
        play(0.5);
        ASSERT_NE(onScene<LoginReward>(), nullptr);
        backKey();
        ASSERT_EQ(onScene<LoginReward>(), nullptr);
        board = round->getTaskBoard();
        ASSERT_NE(board, nullptr);
    }
    void backKey() {
        director->queueKey(eng::KeyCode::Back, true);
        director->queueKey(eng::KeyCode::Back, false);
        frames(1);
    }
    // What the round's catch pass does for a caught fish while a task runs.
    void catchFish(int fishId) {
        bool active = round->isTaskActive();
        if (active)
            dailytasks::countCatch(round, round, board, active, fishId);
        round->setTaskActive(active);
    }
    std::string progressText() const { return board->getProgressLabel()->getString(); }
    bool boardOnScreen() const { return board->isShown() && board->getPanel()->isVisible(); }
    // Catches the rest of the current task, then confirms its congratulation.
    void finishTask(int fishId, int left) {
        for (int i = 0; i < left; ++i)
            catchFish(fishId);
        play(0.1);
        CongratulationsLayer* note = onScene<CongratulationsLayer>();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->getLocalZOrder(), 100);
        tapNode(note->getConfirmButton());
        EXPECT_EQ(onScene<CongratulationsLayer>(), nullptr);
    }

    GameTaskLayer* board = nullptr;
};

TEST_F(TaskChain, FourTasksCountCatchesPayAndAnnounceEachReward) {
    // The first task shows 15 s after the round starts (0.5 s already played).
    play(14.3);
    EXPECT_FALSE(round->isTaskActive());
    EXPECT_FALSE(board->getPanel()->isVisible());
    play(0.4);
    ASSERT_TRUE(round->isTaskActive());
    EXPECT_TRUE(boardOnScreen());
    EXPECT_EQ(progressText(), "0/1");
    EXPECT_EQ(board->getRewardLabel()->getString(), "100金币");
    EXPECT_EQ(analyticsLines("\"missionBegin\",\"mission\":\"Task1\""), 1);

    // Another kind changes nothing; target 1 is done by the first matching catch.
    const int64_t before = coins();
    catchFish(1006);
    EXPECT_EQ(GameTaskManager::getInstance()->getProgress(), 0);
    EXPECT_EQ(coins(), before);
    catchFish(1003);
    EXPECT_FALSE(round->isTaskActive());
    EXPECT_EQ(progressText(), "0/1") << "no in-between update for a one-fish task";
    EXPECT_EQ(coins(), before + 100);
    EXPECT_EQ(key("TaskRoomId"), 2);
    EXPECT_EQ(analyticsLines("\"missionCompleted\",\"mission\":\"Task1\""), 1);
    play(0.5);
    EXPECT_FALSE(board->getPanel()->isVisible());
    CongratulationsLayer* note = onScene<CongratulationsLayer>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getMessage(), "You won 100 coins");

    // Confirming brings the next task a second later.
    tapNode(note->getConfirmButton());
    play(0.9);
    EXPECT_FALSE(round->isTaskActive());
    play(0.2);
    ASSERT_TRUE(round->isTaskActive());
    EXPECT_EQ(progressText(), "0/5");

    // The board goes after its 15 s and comes back when one fish is missing.
    play(15.5);
    EXPECT_FALSE(board->getPanel()->isVisible());
    for (int i = 0; i < 3; ++i)
        catchFish(1006);
    EXPECT_EQ(progressText(), "3/5");
    EXPECT_EQ(key("completeNum"), 3);
    EXPECT_FALSE(board->isShown());
    catchFish(1006);
    play(0.5);
    EXPECT_TRUE(boardOnScreen());
    EXPECT_EQ(progressText(), "4/5");
    play(14);
    EXPECT_TRUE(boardOnScreen()) << "the reminder has a display time of its own";
    finishTask(1006, 1);
    EXPECT_EQ(coins(), before + 300);

    play(1.1);
    finishTask(1010, 2);
    play(1.1);
    ASSERT_TRUE(round->isTaskActive());
    EXPECT_EQ(progressText(), "0/3");
    EXPECT_EQ(key("TaskRoomId"), 4);

    // The last task pays, completes the chain and no task follows in this process.
    finishTask(1014, 3);
    EXPECT_EQ(coins(), before + 1000);
    EXPECT_EQ(GameTaskManager::getInstance()->getDailyTaskCompleteState(), 1);
    EXPECT_EQ(key("TaskRoomId"), 0);
    play(20);
    EXPECT_FALSE(round->isTaskActive());
    EXPECT_FALSE(board->getPanel()->isVisible());
    EXPECT_EQ(analyticsLines("missionBegin"), 4);
    EXPECT_EQ(analyticsLines("missionCompleted"), 4);
}

TEST_F(TaskChain, BackKeyClosesTheCongratulationWithoutTheNextTask) {
    play(15);
    ASSERT_TRUE(round->isTaskActive());
    catchFish(1003);
    play(0.1);
    ASSERT_NE(onScene<CongratulationsLayer>(), nullptr);
    backKey();
    EXPECT_EQ(onScene<CongratulationsLayer>(), nullptr);
    play(3);
    EXPECT_FALSE(round->isTaskActive());
}

// The gift is bought with the board's finish button and the dialog's confirm button.
struct GiftCase {
    const char* name;
    int tasksDoneFirst; // tasks finished before buying
    bool paid;          // the payment service approves (or the player cancels there)
    int64_t paidByGift; // the tasks from the current one up to 3
};
class TaskGift : public TaskChain, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(TaskGift, CompletesTheChainAndPaysTheTasksLeftBeforeTheLast) {
    const GiftCase& c = GetParam();
    play(15);
    for (int t = 0; t < c.tasksDoneFirst; ++t) {
        ASSERT_TRUE(round->isTaskActive());
        finishTask(kTasks[t].fishId, kTasks[t].num);
        play(1.1);
    }
    ASSERT_TRUE(boardOnScreen());
    const int current = kTasks[c.tasksDoneFirst].id;
    EXPECT_EQ(key("TaskRoomId"), current);

    const int64_t before = coins();
    TestStoreLayer::setMode(c.paid ? TestStoreMode::Approve : TestStoreMode::Decline);
    tapNode(board->getFinishButton());
    FishPayLayer* offer = onScene<FishPayLayer>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getPrice(), 2);
    EXPECT_EQ(offer->getImage(), "bg_lipinzengsong.png");
    EXPECT_EQ(offer->getPayDelegate(), board);
    tapNode(confirmButtonOf(offer));
    EXPECT_EQ(onScene<FishPayLayer>(), nullptr);
    frames(2); // the payment's result comes back through the event queue

    if (!c.paid) {
        EXPECT_EQ(coins(), before);
        EXPECT_EQ(GameTaskManager::getInstance()->getDailyTaskCompleteState(), 0);
        EXPECT_EQ(key("TaskRoomId"), current) << "a payment that did not go through changes nothing";
        return;
    }
    EXPECT_EQ(coins(), before + c.paidByGift);
    EXPECT_EQ(GameTaskManager::getInstance()->getDailyTaskCompleteState(), 1);
    EXPECT_EQ(key("TaskRoomId"), 0);
    EXPECT_TRUE(round->isTaskActive()) << "the board and the task flag are left as they are";

    // The bought-out task no longer counts: finishing it must not pay it a second time.
    const int64_t afterGift = coins();
    for (int i = 0; i < kTasks[c.tasksDoneFirst].num; ++i)
        catchFish(kTasks[c.tasksDoneFirst].fishId);
    play(0.2);
    EXPECT_EQ(coins(), afterGift);
    EXPECT_EQ(onScene<CongratulationsLayer>(), nullptr);
    EXPECT_EQ(key("TaskRoomId"), 0);
}

INSTANTIATE_TEST_SUITE_P(Meta, TaskGift,
                         ::testing::Values(GiftCase{"DuringTask2", 1, true, 200 + 300},
                                           GiftCase{"DuringTask4", 3, true, 0},
                                           GiftCase{"Declined", 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
