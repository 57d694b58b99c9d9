#include "Game/RoundStats.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

RoundStats& RoundStats::get()
{
    static RoundStats stats;
    return stats;
}

void RoundStats::begin(int64_t startCoins)
{
    *this = RoundStats();
    m_started = true;
    m_startCoins = startCoins;
}

void RoundStats::shot(int64_t cost)
{
    ++m_shots;
    m_spent += cost;
}

void RoundStats::won(int64_t coins) { m_won += coins; }

void RoundStats::granted(int64_t coins, const char* reason)
{
    m_granted += coins;
    m_grants[reason ? reason : "other"] += coins;
}

void RoundStats::caught(int kind) { ++m_catches[kind]; }

void RoundStats::frame(int64_t entities, int64_t sprites)
{
    ++m_frames;
    if (entities > m_peakEntities)
        m_peakEntities = entities;
    if (sprites > m_peakSprites)
        m_peakSprites = sprites;
}

std::string RoundStats::summary(int64_t endCoins, int level, uint64_t stateHash) const
{
    std::string out;
    char line[256];
    auto add = [&](const char* fmt, auto... args) {
        std::snprintf(line, sizeof line, fmt, args...);
        out += line;
    };
    int64_t totalCatches = 0;
    for (const auto& kv : m_catches)
        totalCatches += kv.second;
    add("== round summary\n");
    add("frames: %" PRId64 "\n", m_frames);
    add("shots: %" PRId64 "\n", m_shots);
    add("coins spent: %" PRId64 "\n", m_spent);
    add("coins won: %" PRId64 "\n", m_won);
    add("coins granted: %" PRId64, m_granted);
    for (const auto& kv : m_grants)
        add(" %s=%" PRId64, kv.first.c_str(), kv.second);
    add("\n");
    add("coins: start %" PRId64 " end %" PRId64 "\n", m_startCoins, endCoins);
    const int64_t err = ledgerError(endCoins);
    if (err == 0)
        add("ledger: balanced\n");
    else
        add("ledger: UNBALANCED by %" PRId64 "\n", err);
    add("fish netted: %" PRId64 "\n", m_rolls);
    add("catches: %" PRId64 " in %zu kinds\n", totalCatches, m_catches.size());
    for (const auto& kv : m_catches)
        add("  %d: %" PRId64 "\n", kv.first, kv.second);
    add("formation waves: %d\n", m_waves);
    add("level: %d\n", level);
    add("peak entities: %" PRId64 "\n", m_peakEntities);
    add("peak sprites: %" PRId64 "\n", m_peakSprites);
    add("state hash: %016" PRIx64 "\n", stateHash);
    return out;
}

void StateHash::add(int64_t v)
{
    for (int i = 0; i < 8; ++i)
        byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

void StateHash::add(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(static_cast<int64_t>(bits));
}

void StateHash::add(const std::string& s)
{
    for (unsigned char c : s)
        byte(c);
    byte(0);
}
