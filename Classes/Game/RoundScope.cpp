#include "Game/RoundScope.h"

#include "Game/PlayerOperateManager.h"
#include "Game/SuperLightManager.h"
#include "ui/GameTaskManager.h"

namespace {
RoundScope* g_current = nullptr;

RoundStats& lastEndedStats()
{
    static RoundStats stats;
    return stats;
}
} // namespace

RoundScope::RoundScope(int64_t startCoins) : m_outer(g_current)
{
    resetRoundSingletons();
    m_stats.begin(startCoins);
    g_current = this;
}

RoundScope::~RoundScope()
{
    lastEndedStats() = m_stats;
    // Only the innermost scope is live; a scope dropped out of order must not strand the others.
    if (g_current == this)
        g_current = m_outer;
    resetRoundSingletons();
}

RoundScope* RoundScope::current() { return g_current; }

const RoundStats& RoundScope::lastEnded() { return lastEndedStats(); }

void RoundScope::resetRoundSingletons()
{
    // The super weapon and the bomb's sound state come back fresh on first use in the next round.
    SuperLightManager::destoryInstance();
    PlayerOperateManager::destoryInstance();
    // The task chain itself is the day's and stays; only the board's display time is the round's.
    if (GameTaskManager* tasks = GameTaskManager::existing())
        tasks->setCountDown(0.f);
}
