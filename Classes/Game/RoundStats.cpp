/*
 * Gathers a round's figures, turns them into the summary text, and supplies the hash that goes
 * with it. Coin movements arrive through a listener registered during static initialisation, which
 * hands each one to RoundStats::get(), so the target is looked up anew per movement. RoundScope
 * calls begin() first and carryEarlyGrants() second; the other order would lose the grants, since
 * begin() resets every field.
 */
#include "Game/RoundStats.h"

#include "Game/RoundScope.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {
// The coin ledger reports each movement to whichever round's figures are live at that moment.
class LiveRoundFigures final : public coinledger::Listener {
public:
    LiveRoundFigures() { coinledger::setListener(this); }
    // Unregisters at exit, so the ledger is not left pointing at a destroyed listener.
    ~LiveRoundFigures() { coinledger::setListener(nullptr); }
    void shot(int64_t cost, int cannonId) override { RoundStats::get().shot(cost, cannonId); }
    void won(int64_t coins, int kind, CatchSource source, int cannonId) override {
        RoundStats::get().won(coins, kind, source, cannonId);
    }
    void granted(int64_t coins, const char* reason) override { RoundStats::get().granted(coins, reason); }
};
LiveRoundFigures g_liveRoundFigures;
} // namespace

RoundStats& RoundStats::get() {
    if (RoundScope* round = RoundScope::current())
        return round->stats();
    return betweenRounds();
}

RoundStats& RoundStats::betweenRounds() {
    // Between rounds figures go to a scratch ledger; the next round takes only its grants over.
    static RoundStats between;
    return between;
}

// The coins passed to begin() already include these grants, so each is taken off the start and
// booked as granted. With 700 coins at the start and 200 granted earlier, the start becomes 500
// and 500 + 200 still gives 700.
void RoundStats::carryEarlyGrants(RoundStats& before) {
    for (const auto& [reason, coins] : before.m_grants) {
        m_startCoins -= coins;
        granted(coins, reason.c_str());
    }
    // Emptied so that the following round cannot count the same grants again; shots or wins noted
    // there are dropped too.
    before = RoundStats();
}

void RoundStats::begin(int64_t startCoins) {
    *this = RoundStats();
    m_started = true;
    m_startCoins = startCoins;
}

void RoundStats::shot(int64_t cost, int cannonId) {
    ++m_shots;
    m_spent += cost;
    Cannon& c = m_cannons[cannonId];
    ++c.shots;
    c.spent += cost;
}

void RoundStats::won(int64_t coins, int kind, CatchSource source, int cannonId) {
    m_won += coins;
    // The enum's value is the index: summary() prints slots 0, 1 and 2 as nets, bombs and beam, so
    // CatchSource must keep that order.
    m_wonBy[static_cast<int>(source)] += coins;
    if (source != CatchSource::Net)
        return;
    m_cannons[cannonId].won += coins;
    ++m_kinds[kind].caught;
}

void RoundStats::netTouched(int cannonId, int kind) {
    ++m_cannons[cannonId].touches;
    ++m_kinds[kind].touched;
}

void RoundStats::granted(int64_t coins, const char* reason) {
    m_granted += coins;
    // A null reason is filed under "other", as a std::string key cannot be built from null.
    m_grants[reason ? reason : "other"] += coins;
}

void RoundStats::caught(int kind) { ++m_catches[kind]; }

void RoundStats::frame(int64_t entities, int64_t sprites) {
    ++m_frames;
    if (entities > m_peakEntities)
        m_peakEntities = entities;
    if (sprites > m_peakSprites)
        m_peakSprites = sprites;
}

std::string RoundStats::summary(int64_t endCoins, int level, uint64_t stateHash) const {
    std::string out;
    char line[256];
    // Formats one piece into the shared buffer and appends it; anything past 255 characters is cut
    // off.
    auto add = [&](const char* fmt, auto... args) {
        std::snprintf(line, sizeof line, fmt, args...);
        out += line;
    };
    int64_t totalCatches = 0;
    for (const auto& kv : m_catches)
        totalCatches += kv.second;
    out += "== round summary\n";
    add("frames: %" PRId64 "\n", m_frames);
    add("shots: %" PRId64 "\n", m_shots);
    add("coins spent: %" PRId64 "\n", m_spent);
    add("coins won: %" PRId64 "\n", m_won);
    add("coins granted: %" PRId64, m_granted);
    for (const auto& kv : m_grants)
        add(" %s=%" PRId64, kv.first.c_str(), kv.second);
    out += "\n";
    add("coins: start %" PRId64 " end %" PRId64 "\n", m_startCoins, endCoins);
    // A positive difference means the player holds fewer coins than the ledger expects: 500 + 300
    // won + 200 granted - 150 spent is 850, so ending with 840 gives 10.
    const int64_t err = ledgerError(endCoins);
    if (err == 0)
        out += "ledger: balanced\n";
    else
        add("ledger: UNBALANCED by %" PRId64 "\n", err);
    add("fish netted: %" PRId64 "\n", m_rolls);
    // The balance lines (tools/balance reads them): catches by what made them, then per cannon
    // and per kind the nets' own figures.
    add("won by: nets %" PRId64 " bombs %" PRId64 " beam %" PRId64 "\n", m_wonBy[0], m_wonBy[1], m_wonBy[2]);
    for (const auto& kv : m_cannons)
        add("cannon %d: shots %" PRId64 " spent %" PRId64 " nets %" PRId64 " touches %" PRId64 " won %" PRId64
            "\n",
            kv.first, kv.second.shots, kv.second.spent, kv.second.nets, kv.second.touches, kv.second.won);
    for (const auto& kv : m_kinds)
        add("kind %d: touched %" PRId64 " caught %" PRId64 "\n", kv.first, kv.second.touched,
            kv.second.caught);
    add("catches: %" PRId64 " in %zu kinds\n", totalCatches, m_catches.size());
    for (const auto& kv : m_catches)
        add("  %d: %" PRId64 "\n", kv.first, kv.second);
    add("formation waves: %d\n", m_waves);
    add("level: %d\n", level);
    add("peak entities: %" PRId64 "\n", m_peakEntities);
    add("peak sprites: %" PRId64 "\n", m_peakSprites);
    add("state hash: %s\n", StateHash::hex(stateHash).c_str());
    return out;
}

// Feeds the low byte first by shifting, so the hash does not depend on the machine's byte order.
void StateHash::add(int64_t v) {
    for (int i = 0; i < 8; ++i)
        byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

void StateHash::add(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(static_cast<int64_t>(bits));
}

// The closing zero byte marks where a string ends, so "ab" then "c" hashes differently from "a"
// then "bc".
void StateHash::add(const std::string& s) {
    for (unsigned char c : s)
        byte(c);
    byte(0);
}

std::string StateHash::hex(uint64_t v) {
    // Sixteen digits and the terminator; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}
