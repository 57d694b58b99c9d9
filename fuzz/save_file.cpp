// Any bytes as the player's save: reading must either refuse them whole or give a record that has
// no negative numbers and writes back to itself.
#include "engine/base/Log.h"
#include "player/PlayerInfoManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// An empty sink drops the log lines that damaged saves might cause, run after run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayerInfo info;
    // Known values go in first, so a refusal that had already written part of the record shows up
    // against the copy.
    info.player_nick = "before";
    info.coins = 10000;
    const PlayerInfo untouched = info;
    std::string damage;
    if (!PlayerInfoManager::applySaveText(text, info, "fuzz", &damage)) {
        // A refusal has two duties: say what was wrong in damage, and leave the caller's coins and
        // nick as they were.
        if (damage.empty() || info.coins != untouched.coins || info.player_nick != untouched.player_nick)
            std::abort();
        return 0;
    }
    if (info.coins < 0 || info.exp < 0 || info.player_level < 0 || info.cannonrank < 0 ||
        info.player_express < 0 || info.Energy < 0)
        std::abort();
    // The second reading starts from a fresh record, so a field that serialize left out could not
    // match merely by still being there.
    PlayerInfo again;
    if (!PlayerInfoManager::applySaveText(PlayerInfoManager::serialize(info), again, "fuzz") ||
        again.coins != info.coins || again.player_nick != info.player_nick ||
        again.player_level != info.player_level || again.exp != info.exp ||
        again.cannonrank != info.cannonrank || again.player_express != info.player_express)
        std::abort();
    return 0;
}
