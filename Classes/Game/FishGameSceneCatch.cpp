// The scene's catch pass (nets) and bomb pass (lightning), run every frame after the systems.
#include <cstdlib>

#include "Game/AudioBridge.h"
#include "Game/CatchRules.h"
#include "Game/ConnonLayer.h"
#include "Game/EntityFactory.h"
#include "Game/FishGameLayer.h"
#include "Game/FishGameScene.h"
#include "Game/PlayerOperateManager.h"
#include "Game/RoundStats.h"
#include "artemis/Entity.h"
#include "artemis/GroupManager.h"
#include "artemis/World.h"
#include "data/JsonDataUtil.h"
#include "data/TextUtils.h"
#include "engine/nodes/Sprite.h"
#include "player/PlayerInfoManager.h"
#include "ui/DailyTaskSteps.h"

// Settles the fish under each net one at a time: roll, catch test, removal, then rewards and
// effects. A `continue` drops just that fish, so the rest of the net is still tried.
void FishGameScene::catchPass() {
    if (m_netHits.empty())
        return;
    JsonDataUtil* data = JsonDataUtil::getInstance();
    auto& fishRules = data->m_fishModelConfig.m_datas;
    auto& levels = data->m_playerModelConfig.m_datas;
    FishGameData* gameData = FishGameData::getInstance();
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    ConnonLayer* cannonLayer = m_gameLayer->getConnonLayer();
    artemis::GroupManager* groups = m_world->getGroupManager();

    for (auto& net : m_netHits) {
        for (auto& hit : net.second.fish) {
            artemis::Entity* e = hit.second;
            if (!e || !e->isActive())
                continue;
            // The entity's group name is its kind in digits, so "12" gives 12; atoi turns text
            // that doesn't start with a number into 0.
            const int kind = std::atoi(groups->getGroupOf(*e).c_str());
            // A kind without a rule gets an all-zero one (never caught), not added to the table.
            auto ruleIt = fishRules.find(kind);
            static const FishModel kNoRule;
            const FishModel& rule = ruleIt == fishRules.end() ? kNoRule : ruleIt->second;
            // Drawn before the component check below, so an entity skipped there still uses up one
            // number of the lrand48 sequence.
            float r = catchrules::rollFromDraw(lrand48());

            // Data and position are required; velocity and render are optional and fall back to
            // angle 0 and a centred anchor.
            auto* dataC = e->getComponent<DataComponent>();
            auto* pos = e->getComponent<PositionComponent>();
            auto* vel = e->getComponent<VelocityComponent>();
            auto* render = e->getComponent<RenderComponent>();
            if (!dataC || !pos)
                continue;
            const CFishModel& look = gameData->m_cfishModelConfig.m_datas[static_cast<int32_t>(dataC->type)];
            const int lookRate = std::atoi(look.rate.c_str());

            RoundStats::get().rolled();
            const catchrules::Roll roll = catchrules::applyKillMode(r, dataC->mode, lookRate);
            // This comes before the catch test, so a bomb roll sets the state even when the fish
            // then survives.
            if (roll.byBomb)
                PlayerOperateManager::getInstance()->setFullBoomState(true);
            if (!catchrules::isCaught(roll.value, rule.defeatProbability))
                continue;

            // Everything needed later is copied out before e->remove(), so the steps after it
            // don't touch the entity or its components.
            const float x = pos->x, y = pos->y;
            const float angle = vel ? vel->angle : 0.f;
            const eng::Vec2 anchor =
                render && render->sprite ? render->sprite->getAnchorPoint() : eng::Vec2(0.5f, 0.5f);
            const int64_t serial = dataC->serial;
            const int64_t type = dataC->type;
            e->remove();
            RoundStats::get().caught(kind);

            if (m_taskActive)
                dailytasks::countCatch(this, this, getTaskBoard(), m_taskActive, kind);

            EntityFactory::getInstance()->createDyingFish(kind, x, y, angle, anchor);

            const int levelCount = static_cast<int>(levels.size());
            int32_t need = 0;
            // The requirement is read from the level table's `speed` field, and only from level 10
            // up to the table size; other levels pass 0. With 50 levels, level 12 reads
            // levels[12].speed, while level 9 or 51 leaves the table alone.
            if (info->player_level >= 10 && info->player_level <= levelCount)
                need = static_cast<int32_t>(levels[info->player_level].speed);
            info->exp =
                catchrules::experienceAfterCatch(info->player_level, info->exp, rule.exp, levelCount, need);
            info->Energy = catchrules::energyAfterCatch(info->Energy, rule.energy);
            cannonLayer->updateEnergy();

            // The rule's rate pair bounds a random factor, drawn afresh for each caught fish and
            // combined with the cannon's current rate. It is separate from lookRate, which is
            // handed on unchanged beside the amount.
            const int factor = TextUtils::Random(rule.rate.first, rule.rate.second);
            const int64_t amount = catchrules::catchReward(cannonLayer->getConnonRate(), factor);
            m_gameLayer->createGettingGold(0, x, y, amount, lookRate, static_cast<int>(type), roll.byBomb);

            playFishTypeSound(static_cast<long>(type), false);

            if (look.explosion > 0)
                EntityFactory::getInstance()->createExplosion(0, static_cast<int32_t>(serial),
                                                              static_cast<int32_t>(type), x, y);
        }
    }
}

// Only draws bolts from the bomb's position to its fish; nothing is rolled, removed or paid here.
// Entries without an entity or a position get no bolt.
void FishGameScene::bombPass() {
    for (auto& bomb : m_bombHits) {
        const eng::Vec2 from(bomb.second.x, bomb.second.y);
        for (auto& hit : bomb.second.fish) {
            artemis::Entity* e = hit.second;
            auto* pos = e ? e->getComponent<PositionComponent>() : nullptr;
            if (pos)
                m_gameLayer->addlightningbolt(from, eng::Vec2(pos->x, pos->y));
        }
    }
}

// Does nothing while the operate manager refuses catch sounds. Kinds 1001 to 1020 pass 0 instead
// of a draw, so kind 1005 leaves the random sequence alone and kind 1021 advances it.
void FishGameScene::playFishTypeSound(long kind, bool) {
    PlayerOperateManager* op = PlayerOperateManager::getInstance();
    if (!op->catchSoundAllowed())
        return;
    // The draw is taken only for the big-score sounds, as the file choice needs it.
    const bool needsDraw = !(kind >= 1001 && kind <= 1020);
    audiobridge::playEffect(catchrules::catchSoundFile(kind, needsDraw ? lrand48() : 0));
    // Reached only after an effect was requested, so a refused call doesn't change this setting.
    op->setPlayerEffectTimes(1);
}
