#pragma once
// The game scene's 120-second cycle: single fish and shoals, then one formation wave, then a
// 10-second lull. The scene feeds it the 0.2 s spawning tick; the work of each phase goes back to
// the scene through the delegate, so the phase rules can be driven by a test without the engine.
#include <cstdint>
#include <vector>

class SpawnCycleDelegate {
public:
    virtual ~SpawnCycleDelegate() = default;
    virtual void showCutScene() = 0;
    /// Formation wave: run that formation's monitor and release its due fish.
    virtual void formationStep(float dt, int collectId) = 0;
    /// Ordinary phase: run the single-fish and shoal monitors and release due shoal members.
    virtual void ordinaryStep(float dt) = 0;
    /// The room's formation ids and one uniform draw from them.
    virtual std::vector<int> formationIds() = 0;
    virtual int drawFormationId() = 0;
    virtual float formationTotalTime(int collectId) = 0;
    /// A new formation has been chosen: arm its monitor and re-arm the free-fish monitors.
    virtual void waveEnded(int nextCollectId) = 0;
};

class SpawnCycle {
public:
    static constexpr float kOrdinarySeconds = 120.f;
    static constexpr float kLullSeconds = 10.f;

    /// `collectTime` is the scene's class-wide seconds-since-last-wave counter.
    SpawnCycle(SpawnCycleDelegate* delegate, float& collectTime);

    /// Picks the first formation (set-up): `collectId` and its total time.
    void start(int collectId);
    void tick(float dt);

    void setFrozen(bool frozen) { m_frozen = frozen; }
    bool isFrozen() const { return m_frozen; }
    int collectId() const { return m_collectId; }
    float collectTimeLeft() const { return m_collectTimeLeft; }
    float teamDelay() const { return m_teamDelay; }
    bool inFormationWave() const { return m_collectTime > kOrdinarySeconds; }

    /// Milliseconds left before the next formation wave (negative once one is due).
    static int64_t millisUntilWave(float collectTime);

private:
    int nextFormationId();

    SpawnCycleDelegate* m_delegate;
    float& m_collectTime;
    float m_teamDelay = 0.f;
    bool m_cutSceneShown = false;
    int m_collectId = 0;
    bool m_frozen = false;
    float m_collectTimeLeft = 0.f;
    bool m_warnedChoice = false;
};
