/*
 * Builds both singletons on first use and deletes them on request; nulling the pointer makes the
 * next getInstance() start from fresh state.
 */
#include "Game/PlayerOperateManager.h"
#include "Game/SuperLightManager.h"

SuperLightManager* SuperLightManager::m_instance = nullptr;
PlayerOperateManager* PlayerOperateManager::m_Instance = nullptr;

SuperLightManager* SuperLightManager::getInstance() {
    if (!m_instance)
        m_instance = new SuperLightManager();
    return m_instance;
}

void SuperLightManager::destoryInstance() {
    // Deleting null does nothing, so a reset before first use is fine.
    delete m_instance;
    m_instance = nullptr;
}

PlayerOperateManager* PlayerOperateManager::getInstance() {
    if (!m_Instance)
        m_Instance = new PlayerOperateManager();
    return m_Instance;
}

void PlayerOperateManager::destoryInstance() {
    delete m_Instance;
    m_Instance = nullptr;
}
