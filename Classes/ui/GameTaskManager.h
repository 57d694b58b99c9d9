#pragma once
// The day's chain of catch tasks (ids 1 to 4 of the task table). Loaded from the user-default keys
// "TaskRoomId" and "completeNum" on first use only, so a chain the running process already holds
// carries on even after the title scene resets the keys for a new day.
#include <cstdint>

class GameTaskManager {
public:
    static GameTaskManager* getInstance();
    static void DesrotyInstance();
    /// The instance when one exists; never creates it (creating it reads the stored chain).
    static GameTaskManager* existing();
    virtual ~GameTaskManager() = default;

    static constexpr int kLastTask = 4;

    /// Takes the task named by "TaskRoomId" (0 starts the chain at 1) and the saved progress.
    void initTaskInfo();
    /// Moves to the next task, or marks the chain complete (and stores 0) after the last one.
    void resetTaskInfo();
    /// Saves the progress under "completeNum".
    void updateTaskProcess();
    int getDailyTaskCompleteState() const { return m_completeState; }

    void setCountDown(float seconds) { m_countDown = seconds; }
    float getCountDown() const { return m_countDown; }

    int32_t getTaskId() const { return m_taskId; }
    int32_t getFishId() const { return m_fishId; }
    int32_t getTarget() const { return m_target; }
    int32_t getReward() const { return m_reward; }
    int32_t getProgress() const { return m_progress; }
    void setProgress(int32_t progress) { m_progress = progress; }

private:
    GameTaskManager() = default;
    void takeTask(int32_t id);

    int32_t m_taskId = 0;
    int32_t m_fishId = 0;
    int32_t m_target = 0;
    int32_t m_reward = 0;
    int32_t m_progress = 0;
    int32_t m_completeState = 0;
    float m_countDown = 0.f;
};
