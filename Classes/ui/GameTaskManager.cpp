/*
 * Holds the current catch task in memory and keeps its id and progress in the user defaults. The
 * first getInstance call loads them; resetTaskInfo steps along the chain. setProgress changes
 * memory only, so updateTaskProcess must follow for the value to last.
 */
#include "ui/GameTaskManager.h"

#include "data/JsonDataUtil.h"
#include "engine/io/UserDefault.h"

namespace {
GameTaskManager* g_instance = nullptr;
}

GameTaskManager* GameTaskManager::getInstance() {
    if (!g_instance) {
        g_instance = new GameTaskManager();
        g_instance->initTaskInfo();
    }
    return g_instance;
}

GameTaskManager* GameTaskManager::existing() { return g_instance; }

void GameTaskManager::DesrotyInstance() {
    // Pointers handed out earlier become invalid; the next getInstance reads the stored chain
    // again.
    delete g_instance;
    g_instance = nullptr;
}

void GameTaskManager::takeTask(int32_t id) {
    // A task missing from the table (or a table that did not load) reads as fish 0, target 0, reward 0.
    DailyTaskModel task;
    if (JsonDataUtil* data = JsonDataUtil::getInstance())
        task = data->m_dailyTaskModelConfig.m_datas[id];
    m_fishId = task.fishId;
    m_target = task.num;
    m_reward = task.golden;
    m_taskId = id;
}

void GameTaskManager::initTaskInfo() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    int32_t t = store->getIntegerForKey("TaskRoomId", 0);
    if (t == 0) {
        t = 1;
        store->setIntegerForKey("TaskRoomId", t);
    }
    takeTask(t);
    m_progress = store->getIntegerForKey("completeNum", 0);
    m_completeState = 0;
}

void GameTaskManager::resetTaskInfo() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Steps on from the stored id, not from m_taskId. With 4 stored, t is 5: the chain is marked
    // complete, 0 is stored and the fields still describe task 4.
    const int32_t t = store->getIntegerForKey("TaskRoomId", 0) + 1;
    if (t > kLastTask) {
        m_completeState = 1;
        store->setIntegerForKey("TaskRoomId", 0);
        return;
    }
    store->setIntegerForKey("TaskRoomId", t);
    takeTask(t);
    store->setIntegerForKey("completeNum", 0);
    m_progress = 0;
}

void GameTaskManager::updateTaskProcess() {
    eng::UserDefault::getInstance()->setIntegerForKey("completeNum", m_progress);
}
