#pragma once
// The rules that decide a netted fish's fate and what it pays. Plain functions of plain numbers,
// so the scene's catch pass stays a thin walk over the hit records.
#include <cstdint>
#include <string>

namespace catchrules {

/// A draw of the 48-bit generator (0 .. 2^31-1) turned into a roll in [0, 1.5).
float rollFromDraw(long draw);

/// The kill modes set on a fish by the full-screen bomb (1) and the laser (2).
enum KillMode { KillNone = 0, KillBomb = 1, KillLaser = 2 };

struct Roll {
    float value = 0.f;
    bool byBomb = false; // a full-screen bomb decided this one (one catch sound per bomb)
};

/// Applies the kill mode: the bomb makes every fish a sure catch; the laser only small fry
/// (look rate 29 or less).
Roll applyKillMode(float roll, int64_t killMode, int lookRate);
inline bool isCaught(float roll, float defeatProbability) { return roll < defeatProbability; }

/// Experience after a catch. Below level 10 it grows freely (the level rule takes it from there);
/// from level 10 it is held at the current level's figure. Past the last level nothing is added.
int32_t experienceAfterCatch(int32_t level, int32_t exp, int32_t gain, int32_t levelCount,
                             int32_t currentLevelNeed);

constexpr int64_t kEnergyCatchCap = 100;
int64_t energyAfterCatch(int64_t energy, int64_t gain);

/// Coins paid for a catch: cannon rate x 10 x the factor drawn from the fish's pair (32-bit product).
int64_t catchReward(int32_t cannonRate, int32_t factor);

enum class Celebration { None, Great, Amazing, Incredible };
Celebration celebrationFor(int lookRate);
/// The sprite frame of a celebration's text, or null for none.
const char* celebrationFrame(Celebration c);

/// The catch sound of a fish kind; `draw` picks one of the two big-score sounds for the rest.
const std::string& catchSoundFile(int64_t kind, long draw);

} // namespace catchrules
