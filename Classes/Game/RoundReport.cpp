#include "Game/RoundReport.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "Game/Components.h"
#include "Game/FishGameScene.h"
#include "Game/LiveEntities.h"
#include "Game/RoundScope.h"
#include "Game/RoundStats.h"
#include "artemis/GroupManager.h"
#include "engine/runtime/Director.h"
#include "platform/ExitHooks.h"
#include "player/PlayerInfoManager.h"

namespace {
FishGameScene* g_round = nullptr; // the live round, for the summary's figures
RoundReport::Launch g_reportLaunch;
} // namespace

void RoundReport::configure(const Launch& launch) { g_reportLaunch = launch; }

void RoundReport::roundStarted(FishGameScene* scene) {
    g_round = scene;
    // A window's player, and recorded or replayed sessions, also see how the session ended.
    static bool hooked = false;
    if (!hooked && g_reportLaunch.summaryAtExit) {
        addExitHook([] { printSummary(); });
        hooked = true;
    }
}

namespace {
// The live round's figures, or the last round's once the player has left the game screen.
const RoundStats& sessionFigures() {
    return RoundScope::current() ? RoundStats::get() : RoundScope::lastEnded();
}
bool g_summaryPrinted = false;
} // namespace

void RoundReport::roundEnded(FishGameScene* scene) {
    if (g_round == scene)
        g_round = nullptr;
}

void RoundReport::recordFrame() {
    if (!g_round || !RoundStats::get().started())
        return;
    int64_t entities = 0, sprites = 0;
    forEachLiveEntity(g_round->getWorld(), [&](artemis::Entity& e) {
        ++entities;
        if (e.getComponent<RenderComponent>())
            ++sprites;
    });
    RoundStats::get().frame(entities, sprites);

    // A timeline period prints the round's running figures every so many simulated seconds, so the
    // balance report can draw coins over time; off by default, it only writes to stdout.
    const double period = g_reportLaunch.timelinePeriod;
    if (period <= 0.0)
        return;
    const RoundStats& s = RoundStats::get();
    const double t = static_cast<double>(s.frames()) * eng::Director::getInstance()->getAnimationInterval();
    static int64_t printed = 0; // periods printed; a new round counts again from its start
    const int64_t step = static_cast<int64_t>(t / period);
    if (step < printed)
        printed = 0;
    if (step <= printed)
        return;
    printed = step;
    int64_t catches = 0;
    for (const auto& kv : s.catches())
        catches += kv.second;
    std::printf("timeline: t %.1f coins %" PRId64 " spent %" PRId64 " won %" PRId64 " shots %" PRId64
                " catches %" PRId64 "\n",
                t, PlayerInfoManager::getInstance()->getPlayerInfo()->coins, s.spent(), s.wonCoins(),
                s.shots(), catches);
}

uint64_t RoundReport::stateHash() {
    StateHash h;
    const PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    h.add(info->coins);
    h.add(static_cast<int64_t>(info->player_level));
    h.add(static_cast<int64_t>(info->exp));
    h.add(info->Energy);
    const RoundStats& s = sessionFigures();
    h.add(s.shots());
    h.add(s.spent());
    h.add(s.wonCoins());
    h.add(s.frames());
    for (const auto& kv : s.catches()) {
        h.add(static_cast<int64_t>(kv.first));
        h.add(kv.second);
    }
    if (g_round) {
        artemis::GroupManager* groups = g_round->getWorld()->getGroupManager();
        forEachLiveEntity(g_round->getWorld(), [&](artemis::Entity& e) {
            h.add(groups->getGroupOf(e));
            if (auto* pos = e.getComponent<PositionComponent>()) {
                h.add(pos->x);
                h.add(pos->y);
            }
        });
    }
    return h.value();
}

void RoundReport::printSummary() {
    // Several exit paths may ask (autoplay, a recorded or windowed session): one summary per run.
    if (g_summaryPrinted)
        return;
    g_summaryPrinted = true;
    const PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    const RoundStats& figures = sessionFigures();
    std::string text;
    if (figures.started())
        text = figures.summary(info->coins, info->player_level, stateHash());
    else
        text = "== no round was played\nstate hash: " + StateHash::hex(stateHash()) + "\n";
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}
