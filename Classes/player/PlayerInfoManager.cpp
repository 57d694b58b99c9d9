#include "player/PlayerInfoManager.h"

#include "engine/io/WriterThread.h"
#include "player/SaveFileWriter.h"

#include "data/JsonDataUtil.h"

#include "engine/base/Log.h"
#include "engine/io/DurableFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/io/WritableFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

PlayerInfoManager* PlayerInfoManager::s_UserInfoManager = nullptr;

namespace {
const char* const kSaveFolder = "msg/";
const char* const kSaveName = "msg.json";
// A record is a few hundred bytes; anything far larger is not one, and is not read into memory.
constexpr size_t kLargestSave = 1u << 20;
// The log gets the file as one line, but not megabytes of it.
constexpr size_t kLoggedBytes = 4096;
} // namespace

PlayerInfoManager::PlayerInfoManager()
    : m_playerInfo(new PlayerInfo()), m_writer(std::make_unique<eng::WriterThread>(
                                          [this](const std::string& text) { writeSnapshot(text); })) {}

PlayerInfoManager::~PlayerInfoManager() {
    // The last save lands before the record and the path it is written to go away.
    m_writer.reset();
    delete m_playerInfo;
}

PlayerInfoManager* PlayerInfoManager::getInstance() {
    if (!s_UserInfoManager)
        s_UserInfoManager = new PlayerInfoManager();
    return s_UserInfoManager;
}

void PlayerInfoManager::DesToryUserInfoManager() {
    delete s_UserInfoManager;
    s_UserInfoManager = nullptr;
}

bool PlayerInfoManager::makeDir(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    return errno == EEXIST;
}

std::string PlayerInfoManager::buildSavePath() const {
    std::string folder = eng::FileUtils::getInstance()->getWritablePath() + kSaveFolder;
    makeDir(folder);
    return folder + kSaveName;
}

void PlayerInfoManager::setStartingValues(PlayerInfo& p) {
    p.player_nick = "Rookie fisherman0";
    p.player_level = 0;
    p.coins = 10000;
    p.player_express = 0;
    p.cannonrank = 1;
    p.exp = 0;
}

void PlayerInfoManager::initPlayerInfo() {
    // A save still queued belongs to the folder it was asked for, not to the one set up now.
    flushSave();
    m_savePath = buildSavePath();
    m_saveBlocked = false;
    // Only this process writes here (the desktop program holds the folder's lock), so any
    // temporary file is a leftover of a run that was killed mid-save.
    eng::removeStaleTemporaries(eng::FileUtils::getInstance()->getWritablePath() + kSaveFolder);
    m_playerInfo->Energy = 0;
    m_playerInfo->countdownSeconds = 60;
    if (nothingAt(m_savePath)) {
        // Only a name with nothing behind it at all is a first start; a link, a pipe or a folder
        // there is a damaged save, and a lone backup is the player's progress, not a fresh start.
        startWithoutASave();
        return;
    }
    loadDataFromFile();
}

void PlayerInfoManager::startWithoutASave() {
    PlayerInfo record = *m_playerInfo;
    std::string backupDamage;
    if (!nothingAt(getLastGoodPath()) && recoverFrom(getLastGoodPath(), record, backupDamage)) {
        eng::logWarning("save", "save file %s is missing; the player goes on from the last good save %s",
                        m_savePath.c_str(), getLastGoodPath().c_str());
    } else {
        keepBackupAside(backupDamage);
        record = *m_playerInfo;
        setStartingValues(record);
    }
    *m_playerInfo = record;
    m_loaded = true;
    m_fileIsGood = false;
    setUserInfo();
    // At start only: what the round begins from is on disk before play.
    flushSave();
}

void PlayerInfoManager::keepBackupAside(const std::string& damage) {
    // A backup that cannot carry the player is kept for a look, never overwritten by a fresh record.
    const std::string backup = getLastGoodPath();
    if (nothingAt(backup))
        return;
    std::string keptAs;
    if (SaveFileWriter::keepUnderNewName(backup, keptAs)) {
        eng::logWarning("save", "the last good save %s is damaged (%s); kept as %s", backup.c_str(),
                        damage.c_str(), keptAs.c_str());
        ::unlink(backup.c_str());
    }
}

bool PlayerInfoManager::nothingAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

namespace {
// The reason a kept file could not be read, as the save's log line words it.
std::string damageOf(eng::KeptFileRead read) {
    switch (read) {
    case eng::KeptFileRead::TooLarge:
        return "it is larger than any save";
    case eng::KeptFileRead::Missing:
        return "it is missing";
    case eng::KeptFileRead::NotRegular:
        return "it is not a regular file";
    default:
        return "it cannot be read";
    }
}
} // namespace

bool PlayerInfoManager::recoverFrom(const std::string& path, PlayerInfo& into, std::string& damage) const {
    std::string text;
    const eng::KeptFileRead read = eng::readKeptFile(path, kLargestSave, text);
    if (read != eng::KeptFileRead::Ok) {
        damage = damageOf(read);
        return false;
    }
    return applySaveText(text, into, path, &damage);
}

void PlayerInfoManager::loadDataFromFile() {
    // What is read must be what was last saved, and the writer must be done with the path.
    flushSave();
    // The same file setUserInfo writes; the folder is made only once.
    if (m_savePath.empty())
        m_savePath = buildSavePath();
    const std::string& path = m_savePath;
    std::string text;
    std::string damage;
    PlayerInfo read = *m_playerInfo;
    const eng::KeptFileRead result = eng::readKeptFile(path, kLargestSave, text);
    if (result == eng::KeptFileRead::Missing) {
        // Nothing to read (the first save could not be written): the record stays as it is.
        m_loaded = true;
        return;
    }
    if (result != eng::KeptFileRead::Ok) {
        damage = damageOf(result);
    } else {
        if (text.size() <= kLoggedBytes)
            eng::logDebug("save", "%s", text.c_str());
        else
            eng::logDebug("save", "%.*s... (%zu bytes)", static_cast<int>(kLoggedBytes), text.c_str(),
                          text.size());
        if (applySaveText(text, read, path, &damage)) {
            *m_playerInfo = read;
            m_loaded = true;
            m_fileIsGood = true;
            return;
        }
    }

    // Damaged: it is kept for a look later, and the player goes on from the save before it.
    std::string keptAs;
    const bool keptAside = SaveFileWriter::keepUnderNewName(path, keptAs);
    const std::string kept =
        keptAside ? "kept as " + keptAs : "no copy could be kept, so it is not written over";
    if (keptAside && result == eng::KeptFileRead::NotRegular)
        ::unlink(path.c_str()); // a second name of a link: the save's own name is free again
    PlayerInfo recovered = *m_playerInfo;
    std::string backupDamage;
    std::string from;
    if (recoverFrom(getLastGoodPath(), recovered, backupDamage)) {
        from = "the last good save " + getLastGoodPath();
    } else {
        keepBackupAside(backupDamage);
        recovered = *m_playerInfo;
        setStartingValues(recovered);
        from = "the starting values (the last good save: " + backupDamage + ")";
    }
    eng::logWarning("save", "save file %s is damaged (%s); %s; the player goes on from %s", path.c_str(),
                    damage.c_str(), kept.c_str(), from.c_str());
    recovered.Energy = m_playerInfo->Energy;
    recovered.countdownSeconds = m_playerInfo->countdownSeconds;
    *m_playerInfo = recovered;
    m_loaded = true;
    // The damaged file must not become the last good save: it is replaced, and the backup kept.
    m_fileIsGood = false;
    // Without a copy aside the damaged file stays as it is: this run plays on without saving.
    m_saveBlocked = !keptAside;
    if (m_saveBlocked) {
        m_lastSaveFailed = true;
        return;
    }
    setUserInfo();
    // Rare, and at start: the game goes on only once the file on disk is a good one again.
    flushSave();
}

bool PlayerInfoManager::writeSnapshot(const std::string& snapshot) {
    if (m_savePath.empty())
        m_savePath = buildSavePath();
    if (m_saveBlocked) {
        m_lastSaveFailed = true;
        return false;
    }
    // The file about to be replaced becomes the last good save, by a second name for the same
    // bytes; a folder without hard links (the browser's) gets a copy of them instead.
    if (m_fileIsGood && !SaveFileWriter::linkOver(m_savePath, getLastGoodPath())) {
        std::string previous;
        if (SaveFileWriter::readWhole(m_savePath, previous))
            SaveFileWriter::writeAtomically(getLastGoodPath(), previous);
    }
    // A failed write keeps the previous file; the in-memory record stays authoritative. Said once
    // when saving starts to fail, and once when it works again, however often it is tried between.
    if (!SaveFileWriter::writeAtomically(m_savePath, snapshot)) {
        if (!m_lastSaveFailed.exchange(true))
            eng::logError("save", "save file %s could not be written; progress is not being kept",
                          m_savePath.c_str());
        return false;
    }
    if (m_lastSaveFailed.exchange(false))
        eng::logInfo("save", "save file %s is written again; progress is kept", m_savePath.c_str());
    m_fileIsGood = true;
    return true;
}

void PlayerInfoManager::setUserInfo() {
    eng::logDebug("save", "save exp %d", m_playerInfo->exp);
    // The path is settled here, on the game thread, before the first request: the writer only reads it.
    if (m_savePath.empty())
        m_savePath = buildSavePath();
    m_writer->post(serialize(*m_playerInfo));
}

void PlayerInfoManager::flushSave() { m_writer->flush(); }

void PlayerInfoManager::stopSaveThread() { m_writer->close(); }

void PlayerInfoManager::saveAll() {
    if (m_loaded)
        setUserInfo();
    // A phone may end the process as soon as the game is left or put away: the record and the
    // settings (past the store's coalescing) reach the disk before this returns.
    flushSave();
    eng::UserDefault::flushNow();
    // The order book and anything else handed to a writer thread is on disk too.
    eng::WriterThread::flushAll();
}

int32_t PlayerInfoManager::UpdateLevelExp() {
    JsonDataUtil* data = JsonDataUtil::getInstance();
    if (!data)
        return 0;
    return applyLevelRule(*m_playerInfo, data->m_playerModelConfig.m_datas);
}
