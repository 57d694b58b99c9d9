#pragma once
// Sound bookkeeping of a full-screen bomb: while it pays out, only its first catch sound plays and
// the coin sound stays quiet.
class PlayerOperateManager {
public:
    static PlayerOperateManager* getInstance();
    static void destoryInstance();
    void setFullBoomState(bool on) { m_fullBoom = on; }
    bool getFullBoomState() const { return m_fullBoom; }
    void setPlayerEffectTimes(int n) { m_effectTimes = n; }
    int getPlayerEffectTimes() const { return m_effectTimes; }

    /// The catch sound is skipped once the bomb's one sound has played.
    bool catchSoundAllowed() const { return !(m_fullBoom && m_effectTimes == 1); }
    bool coinSoundAllowed() const { return !(m_fullBoom && m_effectTimes != 0); }

private:
    static PlayerOperateManager* m_Instance;
    bool m_fullBoom = false;
    int m_effectTimes = 0;
};
