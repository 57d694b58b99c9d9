#include "Game/RoundScope.h"

#include "Game/PlayerOperateManager.h"
#include "Game/SuperLightManager.h"
#include "ui/GameTaskManager.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <vector>

namespace {
// Normally one; a scene built while the previous one still waits for release makes two, and the
// newest is the live round.
std::vector<RoundScope*>& liveScopes() {
    static std::vector<RoundScope*> scopes;
    return scopes;
}

RoundStats& lastEndedStats() {
    static RoundStats stats;
    return stats;
}
} // namespace

RoundScope::RoundScope(int64_t startCoins) {
    resetRoundSingletons();
    m_stats.begin(startCoins);
    m_stats.carryEarlyGrants(RoundStats::betweenRounds());
    liveScopes().push_back(this);
    eng::logDebug("round", "round: begins with %lld coins", static_cast<long long>(m_stats.startCoins()));
}

RoundScope::~RoundScope() {
    lastEndedStats() = m_stats;
    auto& scopes = liveScopes();
    const bool wasLive = !scopes.empty() && scopes.back() == this;
    scopes.erase(std::remove(scopes.begin(), scopes.end(), this), scopes.end());
    // An older round going late must not wipe the state of the one now playing.
    if (wasLive)
        resetRoundSingletons();
}

RoundScope* RoundScope::current() { return liveScopes().empty() ? nullptr : liveScopes().back(); }

const RoundStats& RoundScope::lastEnded() { return lastEndedStats(); }

void RoundScope::resetRoundSingletons() {
    // The super weapon and the bomb's sound state come back fresh on first use in the next round.
    SuperLightManager::destoryInstance();
    PlayerOperateManager::destoryInstance();
    // The task chain itself is the day's and stays; only the board's display time is the round's.
    if (GameTaskManager* tasks = GameTaskManager::existing())
        tasks->setCountDown(0.f);
}
