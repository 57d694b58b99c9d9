#pragma once
// Owner of the one PlayerInfo and of its save file, "msg/msg.json" in the writable directory.
#include "player/PlayerInfo.h"
#include "player/Saturating.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class WriterThread;
}

class PlayerInfoManager {
public:
    static PlayerInfoManager* getInstance();
    static void DesToryUserInfoManager();

    /// Creates the folder and, on a first start, the save file with the starting values; then loads it.
    void initPlayerInfo();
    /// Applies the save file to the record. A damaged file is kept under a new name and the record
    /// comes from the last good save, else from the starting values; a missing file changes nothing.
    void loadDataFromFile();
    /// Hands a copy of the record to the writer thread, which replaces the save file (all or
    /// nothing: a crash keeps the previous file). Returns at once; flushSave() waits for the disk.
    void setUserInfo();
    /// Returns once every save asked for so far is on disk (or has failed to be written).
    void flushSave();
    /// Waits for the saves asked for and ends the writer thread; saves after it are written at once.
    void stopSaveThread();
    /// Writes one serialised record as the save file, here and now; the file it replaces stays as
    /// the last good save. The writer thread runs it; others call it only after flushSave().
    bool writeSnapshot(const std::string& snapshot);
    /// True while the newest save that finished could not be written (a full disk, a read-only
    /// folder, a damaged save that could not be kept aside): the player's progress is not kept.
    bool lastSaveFailed() const { return m_lastSaveFailed; }
    /// What every way out of the game calls: the record (once it has been loaded, so a record that
    /// never was is not written over a good file) and the settings, both on disk when it returns.
    void saveAll();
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
    /// The save before the current one, beside it in "msg/".
    std::string getLastGoodPath() const { return m_savePath + ".bak"; }

    /// Nickname, level, coins and rank of a player who has never saved.
    static void setStartingValues(PlayerInfo& info);
    /// The compact JSON text the save file holds for `info` (Energy and the countdown are not saved).
    static std::string serialize(const PlayerInfo& info);
    /// Applies every object of the "player" array to `info`. False, with `info` untouched and the
    /// reason in `damage`, when the text is not one JSON object with a "player" array of objects, a
    /// known key holds a value its field cannot take, or a saved key appears in none of the objects.
    /// Negative numbers are clamped to 0 and logged.
    static bool applySaveText(const std::string& text, PlayerInfo& info, const std::string& nameForLog,
                              std::string* damage = nullptr);

    /// The level rule over any table keyed by level number whose records have speed, gold and name.
    template <class LevelTable> static int32_t applyLevelRule(PlayerInfo& info, LevelTable& levels);

    static PlayerInfoManager* s_UserInfoManager;

    PlayerInfo* m_playerInfo;

private:
    PlayerInfoManager();
    ~PlayerInfoManager();
    std::string buildSavePath() const;

    bool recoverFrom(const std::string& path, PlayerInfo& into, std::string& damage) const;
    /// No save at all: the last good save when it reads, else the starting values.
    void startWithoutASave();
    /// Moves a backup that cannot be read aside, so a fresh record never takes its place unseen.
    void keepBackupAside(const std::string& damage);
    /// Nothing has this name (not even a dangling link).
    static bool nothingAt(const std::string& path);

    // Written by the game thread only after flushSave(), read by the writer while saves are queued.
    std::string m_savePath;
    bool m_loaded = false;      // the record came from the file (or the starting values)
    bool m_fileIsGood = false;  // the file on disk is one this run read or wrote whole
    bool m_saveBlocked = false; // a damaged save that could not be kept aside is never written over
    std::atomic<bool> m_lastSaveFailed{false}; // written by the writer thread
    std::unique_ptr<eng::WriterThread> m_writer;
    int64_t m_enterGameSceneCoins = 0;
    bool m_giveScreenGun = false;
};

template <class LevelTable> int32_t PlayerInfoManager::applyLevelRule(PlayerInfo& info, LevelTable& levels) {
    const int64_t next = static_cast<int64_t>(info.player_level) + 1;
    if (next < 1 || static_cast<int64_t>(levels.size()) < next)
        return 0;
    const auto& model = levels[static_cast<int32_t>(next)];
    const int32_t need = static_cast<int32_t>(model.speed);
    if (info.exp <= need)
        return 0;
    const int32_t reward = model.gold;
    info.player_level = static_cast<int32_t>(next);
    info.coins = saturating::add(info.coins, reward);
    info.exp = saturating::add32(info.exp, -static_cast<int64_t>(need));
    info.cannonrank = saturating::add32(info.cannonrank, 1);
    info.player_nick = model.name;
    return reward;
}
