#pragma once
// Owner of the one PlayerInfo and of its save file, "msg/msg.json" in the writable directory.
#include "player/PlayerInfo.h"

#include <cstdint>
#include <string>

class PlayerInfoManager {
public:
    static PlayerInfoManager* getInstance();
    static void DesToryUserInfoManager();

    /// Creates the folder and, on a first start, the save file with the starting values; then loads it.
    void initPlayerInfo();
    /// Applies the save file to the record; a missing or unreadable file leaves the record as it is.
    void loadDataFromFile();
    /// Writes the record to the save file (all or nothing: a crash keeps the previous file).
    void setUserInfo();
    /// One level at most: returns the coins given, or 0 when no level was gained. Does not save.
    int32_t UpdateLevelExp();
    /// mkdir with owner-only permissions; an existing folder is fine.
    static bool makeDir(const std::string& path);

    void setEnterGameSceneCoins(int64_t coins) { m_enterGameSceneCoins = coins; }
    int64_t getEnterGameSceneCoins() const { return m_enterGameSceneCoins; }
    void setGiveScreenGun(bool give) { m_giveScreenGun = give; }
    bool getGiveScreenGun() const { return m_giveScreenGun; }

    PlayerInfo* getPlayerInfo() { return m_playerInfo; }
    const std::string& getSavePath() const { return m_savePath; }

    /// The compact JSON text the save file holds for `info` (Energy and the countdown are not saved).
    static std::string serialize(const PlayerInfo& info);
    /// Applies every object of the "player" array to `info`; false (record untouched) when the text is
    /// not a JSON object with a "player" array. Keys of the wrong kind are skipped and logged.
    static bool applySaveText(const std::string& text, PlayerInfo& info, const std::string& nameForLog);

    /// The level rule over any table keyed by level number whose records have speed, gold and name.
    template <class LevelTable>
    static int32_t applyLevelRule(PlayerInfo& info, LevelTable& levels);

    static PlayerInfoManager* s_UserInfoManager;

    PlayerInfo* m_playerInfo;

private:
    PlayerInfoManager();
    ~PlayerInfoManager();
    std::string buildSavePath() const;

    std::string m_savePath;
    int64_t m_enterGameSceneCoins = 0;
    bool m_giveScreenGun = false;
};

template <class LevelTable>
int32_t PlayerInfoManager::applyLevelRule(PlayerInfo& info, LevelTable& levels)
{
    const int next = info.player_level + 1;
    if (next < 1 || static_cast<long long>(levels.size()) < next) return 0;
    const auto& model = levels[next];
    const int32_t need = static_cast<int32_t>(model.speed);
    if (info.exp <= need) return 0;
    const int32_t reward = model.gold;
    info.player_level += 1;
    info.coins += reward;
    info.exp -= need;
    info.cannonrank += 1;
    info.player_nick = model.name;
    return reward;
}
