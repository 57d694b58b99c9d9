#include "Game/CatchRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "player/Saturating.h"

namespace catchrules {

float rollFromDraw(long draw) {
    // A draw of 2^30 gives 2^30 * 2^-31 * 1.5 = 0.75.
    const float r = static_cast<float>(draw) * static_cast<float>(std::ldexp(1.0, -31)) * 1.5f;
    // The top draws round up to 1.5 in float; keep the roll inside [0, 1.5) so 1.5 always catches.
    return r < 1.5f ? r : std::nextafter(1.5f, 0.f);
}

Roll applyKillMode(float roll, int64_t killMode, int lookRate) {
    Roll r{roll, false};
    if (killMode == KillBomb) {
        r.byBomb = true;
        r.value = 0.f;
    } else if (killMode == KillLaser && lookRate <= 29) {
        // A laser roll at look rate 30 or more keeps its drawn value and can still miss.
        r.value = 0.f;
    }
    return r;
}

int32_t experienceAfterCatch(int32_t level, int32_t exp, int32_t gain, int32_t levelCount,
                             int32_t currentLevelNeed) {
    if (level > levelCount)
        return exp;
    // Summed in 64 bits so that two large 32-bit values cannot overflow before the limits below
    // apply.
    int64_t e = static_cast<int64_t>(exp) + gain;
    // At level 10 with a need of 500, 480 + 50 is held at 500; at level 9 it becomes 530.
    if (level >= 10 && e > currentLevelNeed)
        e = currentLevelNeed;
    if (e > INT32_MAX)
        e = INT32_MAX;
    return static_cast<int32_t>(e);
}

int64_t energyAfterCatch(int64_t energy, int64_t gain) {
    // The gauge may come from a save holding any 64-bit number.
    const int64_t e = saturating::add(energy, gain);
    return e > kEnergyCatchCap ? kEnergyCatchCap : e;
}

int64_t catchReward(int32_t cannonRate, int32_t factor) {
    // 32-bit product, as the table values are tuned for; wrap-free in unsigned arithmetic.
    const uint32_t p = static_cast<uint32_t>(cannonRate) * 10u * static_cast<uint32_t>(factor);
    // A rate of 5 and a factor of 3 pay 150.
    return static_cast<int64_t>(static_cast<int32_t>(p));
}

Celebration celebrationFor(int lookRate) {
    // Tested from the highest band down, so 30 to 99 is Amazing and 10 to 29 is Great.
    if (lookRate >= 100)
        return Celebration::Incredible;
    if (lookRate >= 30)
        return Celebration::Amazing;
    if (lookRate >= 10)
        return Celebration::Great;
    return Celebration::None;
}

const char* celebrationFrame(Celebration c) {
    switch (c) {
    case Celebration::Great:
        return "text_niZhenBang.png";
    case Celebration::Amazing:
        return "text_taiXiLi.png";
    case Celebration::Incredible:
        return "text_niTianLa.png";
    case Celebration::None:
        break;
    }
    return nullptr;
}

const std::string& catchSoundFile(int64_t kind, long draw) {
    // Kept strings: a catch plays one, and every name is too long to be held without an allocation.
    static const std::string dying = "audio/Effect/FishDying01.mp3";
    static const std::string hits[] = {"audio/Effect/HitFish08.mp3", "audio/Effect/HitFish09.mp3",
                                       "audio/Effect/HitFish10.mp3", "audio/Effect/HitFish11.mp3",
                                       "audio/Effect/HitFish12.mp3"};
    static const std::string bigScore[] = {"audio/Effect/SoundBigScore00.mp3",
                                           "audio/Effect/SoundBigScore01.mp3"};
    if (kind >= 1001 && kind <= 1014)
        return dying;
    if (kind >= 1015 && kind <= 1020)
        return hits[std::min<int64_t>(kind - 1015, 4)];
    const long pick = draw % 2;
    if (pick == 0 || pick == 1)
        return bigScore[pick];
    static std::string other;
    char name[64];
    std::snprintf(name, sizeof name, "audio/Effect/SoundBigScore%02ld.mp3", pick);
    other = name;
    return other;
}

} // namespace catchrules
