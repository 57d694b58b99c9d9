#pragma once
// The player's lasting state. Many screens change these fields in place and then ask
// PlayerInfoManager::setUserInfo() to write the save file.
#include <cstdint>
#include <string>

struct PlayerInfo {
    std::string player_nick; ///< nickname; the level rule overwrites it with the level's title
    int32_t player_level = 0;
    int64_t player_express = 0; ///< loaded and saved only
    int64_t coins = 0;          ///< all coin arithmetic is 64-bit
    int64_t Energy = 0;         ///< never written to the save file; 0 at every start
    int32_t cannonrank = 0;
    int32_t exp = 0;              ///< experience towards the next level
    int32_t countdownSeconds = 0; ///< low-coins countdown, 60 at every start; not saved
};
