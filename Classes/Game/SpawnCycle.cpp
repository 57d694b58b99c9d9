#include "Game/SpawnCycle.h"

#include "engine/base/Log.h"

SpawnCycle::SpawnCycle(SpawnCycleDelegate* delegate, float& collectTime)
    : m_delegate(delegate), m_collectTime(collectTime) {}

void SpawnCycle::start(int collectId) {
    m_collectId = collectId;
    m_cutSceneShown = false;
    m_collectTimeLeft = m_delegate->formationTotalTime(collectId);
}

int64_t SpawnCycle::millisUntilWave(float collectTime) {
    return 120000 - static_cast<int64_t>(static_cast<double>(collectTime) * 1000.0);
}

int SpawnCycle::nextFormationId() {
    const std::vector<int> ids = m_delegate->formationIds();
    bool hasOther = false;
    for (int id : ids)
        hasOther = hasOther || id != m_collectId;
    if (!hasOther) {
        // Redrawing until the id changes would never end: repeat the one formation, or with none
        // at all keep id 0, whose wave has no monitor and no length and so ends at once.
        if (!m_warnedChoice) {
            eng::logWarning("round", "room 1 offers %zu formation id(s) and no second one: %s", ids.size(),
                            ids.empty() ? "formation waves are skipped" : "the same formation repeats");
            m_warnedChoice = true;
        }
        return ids.empty() ? 0 : ids.front();
    }
    int id = m_delegate->drawFormationId();
    for (int tries = 1; id == m_collectId; ++tries) {
        if (tries == 1000) {
            // A draw that keeps landing on the same id would hang the round: take the next one.
            for (int other : ids)
                if (other != m_collectId)
                    return other;
        }
        id = m_delegate->drawFormationId();
    }
    return id;
}

void SpawnCycle::tick(float dt) {
    if (m_frozen)
        return;
    m_collectTime += dt;
    if (m_collectTime > kOrdinarySeconds) {
        m_collectTimeLeft -= dt;
        if (m_collectTimeLeft > 0.f) {
            if (!m_cutSceneShown) {
                m_delegate->showCutScene();
                m_cutSceneShown = true;
            }
            m_delegate->formationStep(dt, m_collectId);
        } else {
            m_collectId = nextFormationId();
            eng::logDebug("round", "--------------------- collect id = %d ", m_collectId);
            m_collectTimeLeft = m_delegate->formationTotalTime(m_collectId);
            m_collectTime = 0.f;
            m_teamDelay = kLullSeconds;
            m_delegate->waveEnded(m_collectId);
        }
    } else {
        m_cutSceneShown = false;
        m_teamDelay -= dt;
        if (m_teamDelay < 0.f)
            m_delegate->ordinaryStep(dt);
    }
}
