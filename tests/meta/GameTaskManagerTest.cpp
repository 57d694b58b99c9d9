/*
 * Checks how the chain of daily tasks moves between memory and the stored keys TaskRoomId and
 * completeNum. The manager reads the keys when its instance is first made and afterwards works
 * from memory, so a test stores values, destroys the instance and asks for it again to imitate a
 * new process. A small task table replaces the loaded one, which keeps the expected numbers
 * independent of the game's data.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../Game/ScratchFiles.h"
#include "data/JsonDataUtil.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "ui/GameTaskManager.h"

namespace {

class TaskManager : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/reefshot_tasks_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = std::string(tmpl) + "/";
        eng::FileUtils::getInstance()->setResourceRoot(std::string(REEFSHOT_BINARY_DIR) + "/Resources");
        eng::FileUtils::getInstance()->setWritablePath(m_dir);
        // Drops any store that is already loaded, so the next use starts from the new, empty
        // directory.
        eng::UserDefault::destroyInstance();
        JsonDataUtil* data = JsonDataUtil::getInstance();
        ASSERT_NE(data, nullptr);
        auto& table = data->m_dailyTaskModelConfig.m_datas;
        table.clear();
        table[1] = DailyTaskModel{1, 1003, 15, 1000};
        table[2] = DailyTaskModel{2, 1006, 10, 2000};
        table[4] = DailyTaskModel{4, 1014, 2, 5000}; // task 3 missing
    }
    void TearDown() override {
        // The singletons go first and pending saves are waited for, so that nothing writes into
        // the directory while it is being removed.
        GameTaskManager::DesrotyInstance();
        eng::UserDefault::destroyInstance();
        simtest::waitForSaves();
        std::string cmd = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    std::string m_dir;
};

// A new process picks the chain up from the stored keys.
TEST_F(TaskManager, FirstUseLoadsTheStoredTaskAndProgress) {
    struct Case {
        int storedTask, storedProgress;
        int task, fish, target, reward, progress, storedAfter;
    } cases[] = {
        {0, 0, 1, 1003, 15, 1000, 0, 1}, // 0: the chain starts again at task 1 (and says so)
        {2, 7, 2, 1006, 10, 2000, 7, 2}, // halfway through task 2
        {3, 1, 3, 0, 0, 0, 1, 3},        // a task missing from the table reads as nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedTask);
        store()->setIntegerForKey("TaskRoomId", c.storedTask);
        store()->setIntegerForKey("completeNum", c.storedProgress);
        // Must come after the keys are stored, since the next getInstance() is what reads them.
        GameTaskManager::DesrotyInstance();
        GameTaskManager* m = GameTaskManager::getInstance();
        EXPECT_EQ(m->getTaskId(), c.task);
        EXPECT_EQ(m->getFishId(), c.fish);
        EXPECT_EQ(m->getTarget(), c.target);
        EXPECT_EQ(m->getReward(), c.reward);
        EXPECT_EQ(m->getProgress(), c.progress);
        EXPECT_EQ(m->getDailyTaskCompleteState(), 0);
        EXPECT_EQ(m->getCountDown(), 0.f);
        EXPECT_EQ(store()->getIntegerForKey("TaskRoomId", -1), c.storedAfter);
    }
}

TEST_F(TaskManager, ALoadedChainIgnoresANewDaysResetUntilTheProcessStartsAgain) {
    store()->setIntegerForKey("TaskRoomId", 2);
    GameTaskManager* m = GameTaskManager::getInstance();
    m->setProgress(4);
    // setProgress() changes the value in memory, and this call writes it to completeNum.
    m->updateTaskProcess();
    EXPECT_EQ(store()->getIntegerForKey("completeNum", -1), 4);

    // The title scene resets the keys at a new day; the running chain stays on task 2.
    store()->setIntegerForKey("TaskRoomId", 0);
    store()->setIntegerForKey("completeNum", 0);
    EXPECT_EQ(GameTaskManager::getInstance()->getTaskId(), 2);
    EXPECT_EQ(GameTaskManager::getInstance()->getProgress(), 4);
    GameTaskManager::DesrotyInstance();
    EXPECT_EQ(GameTaskManager::getInstance()->getTaskId(), 1);
    EXPECT_EQ(GameTaskManager::getInstance()->getProgress(), 0);
}

// Task 4 is the last in the table, so moving on finds no successor: the state becomes 1 and
// TaskRoomId 0, which a new process reads as a start at task 1. The stored progress is left as it
// was.
TEST_F(TaskManager, MovingOnAfterTheLastTaskCompletesTheChainAndStoresZero) {
    store()->setIntegerForKey("TaskRoomId", 4);
    store()->setIntegerForKey("completeNum", 1);
    GameTaskManager* m = GameTaskManager::getInstance();
    m->resetTaskInfo();
    EXPECT_EQ(m->getDailyTaskCompleteState(), 1);
    EXPECT_EQ(store()->getIntegerForKey("TaskRoomId", -1), 0);
    EXPECT_EQ(m->getTaskId(), 4) << "the finished task stays in memory";
    EXPECT_EQ(store()->getIntegerForKey("completeNum", -1), 1);
}

} // namespace
