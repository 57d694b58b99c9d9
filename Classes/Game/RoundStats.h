#pragma once
// What a round did, kept as it happens: shots, coins in and out, catches per kind, peaks. The
// autoplay summary prints it at exit, and the coin ledger must balance:
// start + won + granted - spent = end.
#include <cstdint>
#include <map>
#include <string>

#include "player/CoinLedger.h"

class RoundStats {
public:
    /// The live round's figures (its RoundScope owns them); a scratch ledger between rounds.
    static RoundStats& get();

    void begin(int64_t startCoins);
    /// Takes over the grants made before the round began (a purchase credited at start, before the
    /// game screen): they count as this round's, its start being the coins before them.
    void carryEarlyGrants(RoundStats& before);
    /// The ledger between rounds (title scene, loading, tests of a single layer).
    static RoundStats& betweenRounds();
    bool started() const { return m_started; }

    /// Per cannon the balance figures: what its shots cost, what its nets touched and won.
    struct Cannon {
        int64_t shots = 0, spent = 0, nets = 0, touches = 0, won = 0;
    };
    /// Per fish kind, nets only: fish rolled and caught (the measured catch chance).
    struct Kind {
        int64_t touched = 0, caught = 0;
    };

    void shot(int64_t cost, int cannonId = 0);
    /// A catch paid `coins`; a net's catch counts for the cannon whose rate paid it.
    void won(int64_t coins, int kind = 0, CatchSource source = CatchSource::Net, int cannonId = 0);
    /// A bullet of `cannonId` opened its net; then each fish it is first to touch this frame.
    void netOpened(int cannonId) { ++m_cannons[cannonId].nets; }
    void netTouched(int cannonId, int kind);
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
    int waves() const { return m_waves; }
    const std::map<int, int64_t>& catches() const { return m_catches; }
    const std::map<std::string, int64_t>& grants() const { return m_grants; }
    int64_t wonBy(CatchSource s) const { return m_wonBy[static_cast<int>(s)]; }
    const std::map<int, Cannon>& cannons() const { return m_cannons; }
    const std::map<int, Kind>& kinds() const { return m_kinds; }

    /// The ledger's difference (0 when it balances) for the coins the player ends with.
    int64_t ledgerError(int64_t endCoins) const {
        return m_startCoins + m_won + m_granted - m_spent - endCoins;
    }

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
    int64_t m_wonBy[3] = {0, 0, 0};
    std::map<int, Cannon> m_cannons;
    std::map<int, Kind> m_kinds;
};

/// FNV-1a over the values fed to it; floats by their bits, so equal runs give equal hashes.
class StateHash {
public:
    void add(int64_t v);
    void add(float v);
    void add(const std::string& s);
    uint64_t value() const { return m_h; }
    /// 16 lower-case hex digits, as the summary's "state hash:" line shows it.
    static std::string hex(uint64_t v);

private:
    void byte(uint8_t b) { m_h = (m_h ^ b) * 1099511628211ull; }
    uint64_t m_h = 1469598103934665603ull;
};
