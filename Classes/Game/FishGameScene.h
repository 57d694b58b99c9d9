#pragma once
// The game screen: owns the entity world and drives it every frame, runs the spawning cycle,
// resolves catches and reacts to purchases. Its three layers are the play layer (tag 1), the HUD
// (tag 2) and the gift props (tag 3).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Game/Components.h"
#include "Game/FishGameData.h"
#include "Game/SpawnCycle.h"
#include "Game/SpawnSource.h"
#include "platform/CommonMsgHandler.h"
#include "ui/CommonScene.h"
#include "ui/CongratulationsLayerDelegate.h"
#include "ui/EnterTableProt.h"

namespace artemis {
class World;
}
class FishGameLayer;
class FishUILayer;
class GameTaskLayer;
class GamePropManager;
class BaseHttpObject;
class RoundScope;

/// The freeze power-up's message; only `seconds` is read.
struct ForzenScreen {
    int32_t a = 0;
    int32_t b = 0;
    int32_t seconds = 0;
};

class FishGameScene : public CommonScene,
                      public MsgReceiver,
                      public CongratulationsLayerDelegate,
                      public SpawnHost,
                      public SpawnCycleDelegate {
public:
    static FishGameScene* create(EnterTableProt& prot);
    ~FishGameScene() override;

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void backBottonClick() override;
    /// A completed task's congratulation was confirmed: the next task follows after a second.
    void confirmBtnClick(CongratulationsLayer* layer) override;

    void CreateFishManager(float dt);
    void CreateFishTeam(float dt);
    void CreateCollect(float dt);
    void CreateFishs(Fish* fish);
    void setFishTime(float t) { fish_collect_time = t; }
    static long long getCollectFishTime();
    void FishTaskManager(float);
    void setSixtyCountTime(float dt);
    void checkPlayerOperate(float);
    void giveScreenGun(float);
    void ForzenScreenMessage(ForzenScreen msg);
    void setFrozen(bool frozen) { m_cycle.setFrozen(frozen); }
    void playFishTypeSound(long kind, bool);
    void didGetHttpData(BaseHttpObject* event);
    /// The goods of a successful purchase (the event queue's 10011 events land here).
    void applyPurchase(int goodsType);

    FishGameLayer* getGameLayer() const { return m_gameLayer; }
    FishUILayer* getUILayer() const { return m_uiLayer; }
    GamePropManager* getPropManager() const { return m_propManager; }
    /// The HUD's daily-task board, or null without a HUD.
    GameTaskLayer* getTaskBoard() const;
    artemis::World* getWorld() const { return m_world; }
    bool isTaskActive() const { return m_taskActive; }
    void setTaskActive(bool on) { m_taskActive = on; }
    const SpawnCycle& cycle() const { return m_cycle; }
    size_t pendingTeamCount() const { return m_pendingTeamFish.size(); }
    size_t pendingCollectCount() const { return m_pendingCollectFish.size(); }

    // SpawnHost
    int64_t serverTimeMs() override;
    int64_t systemTimeSeconds() override;
    int64_t millisUntilWave() override { return getCollectFishTime(); }
    int32_t takeSerial() override { return static_cast<int32_t>(m_fishSerial++); }
    void createFishNow(const SpawnFish& fish) override;
    void queueTeamFish(SpawnFish fish) override;
    void queueCollectFish(SpawnFish fish) override;

    // SpawnCycleDelegate
    void showCutScene() override;
    void formationStep(float dt, int collectId) override;
    void ordinaryStep(float dt) override;
    std::vector<int> formationIds() override;
    int drawFormationId() override;
    float formationTotalTime(int collectId) override;
    void waveEnded(int nextCollectId) override;

    static float fish_collect_time;

private:
    FishGameScene();
    /// The play layer, the HUD and the power-up manager, in drawing order.
    void addLayers();
    void addSystems();
    /// The fish logic and the first shoal cycle, then the spawn and task timers.
    void startSpawning();
    /// The account and build lines of the analytics log.
    void reportRoundStart();
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(EnterTableProt& prot);
    void catchPass();
    void bombPass();
    void releasePending(std::vector<std::unique_ptr<Fish>>& pending, float dt);
    void updateSubsidyAndTrickle(float dt);

    // First member: everything below may touch round state while it is built or torn down.
    std::unique_ptr<RoundScope> m_round;
    EnterTableProt m_enterTable;
    int64_t m_fishSerial = 0;
    std::vector<std::unique_ptr<Fish>> m_pendingCollectFish;
    std::vector<std::unique_ptr<Fish>> m_pendingTeamFish;
    Fish m_fishNow; // the record createFishNow fills for the factory
    FishGameLayer* m_gameLayer = nullptr;
    FishUILayer* m_uiLayer = nullptr;
    GamePropManager* m_propManager = nullptr;
    artemis::World* m_world = nullptr;
    KeptSortedMap<long long, FishGameData::ConnonEntity>
        m_netHits; // kept room: a frame gathers, the next reuses
    KeptSortedMap<long long, FishGameData::BombEntity> m_bombHits;
    SpawnCycle m_cycle;
    bool m_taskActive = false;
    bool m_trickleScheduled = false;
};
