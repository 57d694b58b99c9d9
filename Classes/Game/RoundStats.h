#pragma once
// What a round did, kept as it happens: shots, coins in and out, catches per kind, peaks. The
// autoplay summary prints it at exit, and the coin ledger must balance:
// start + won + granted - spent = end.
#include <cstdint>
#include <map>
#include <string>

class RoundStats {
public:
    static RoundStats& get();

    void begin(int64_t startCoins);
    bool started() const { return m_started; }

    void shot(int64_t cost);
    void won(int64_t coins);
    /// Coins given outside a catch (level-up gold, trickle, subsidy, rewards, purchases).
    void granted(int64_t coins, const char* reason);
    void caught(int kind);
    /// A netted fish rolled for a catch (nets x fish touched: the balance's touch count).
    void rolled() { ++m_rolls; }
    int64_t rolls() const { return m_rolls; }
    void frame(int64_t entities, int64_t sprites);
    void formationWave() { ++m_waves; }

    int64_t shots() const { return m_shots; }
    int64_t spent() const { return m_spent; }
    int64_t wonCoins() const { return m_won; }
    int64_t grantedCoins() const { return m_granted; }
    int64_t startCoins() const { return m_startCoins; }
    int64_t frames() const { return m_frames; }
    int64_t peakEntities() const { return m_peakEntities; }
    int64_t peakSprites() const { return m_peakSprites; }
    int waves() const { return m_waves; }
    const std::map<int, int64_t>& catches() const { return m_catches; }
    const std::map<std::string, int64_t>& grants() const { return m_grants; }

    /// The ledger's difference (0 when it balances) for the coins the player ends with.
    int64_t ledgerError(int64_t endCoins) const { return m_startCoins + m_won + m_granted - m_spent - endCoins; }

    /// The summary text; `stateHash` and the player's end figures come from the caller.
    std::string summary(int64_t endCoins, int level, uint64_t stateHash) const;

private:
    bool m_started = false;
    int64_t m_startCoins = 0, m_shots = 0, m_spent = 0, m_won = 0, m_granted = 0;
    int64_t m_rolls = 0;
    int64_t m_frames = 0, m_peakEntities = 0, m_peakSprites = 0;
    int m_waves = 0;
    std::map<int, int64_t> m_catches;
    std::map<std::string, int64_t> m_grants;
};

/// FNV-1a over the values fed to it; floats by their bits, so equal runs give equal hashes.
class StateHash {
public:
    void add(int64_t v);
    void add(float v);
    void add(const std::string& s);
    uint64_t value() const { return m_h; }

private:
    void byte(uint8_t b) { m_h = (m_h ^ b) * 1099511628211ull; }
    uint64_t m_h = 1469598103934665603ull;
};
