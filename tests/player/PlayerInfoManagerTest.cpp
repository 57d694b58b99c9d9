/*
 * Checks how PlayerInfoManager loads and saves the player record, using real files in a scratch
 * folder, and how its level rule moves a record up. A typical save test plants bytes at
 * savePath(), drops the manager, lets initPlayerInfo() of a new one read them, then looks at the
 * record in memory, the files beside the save and the captured log. Changes go the other way: edit
 * m_playerInfo, call setUserInfo(), then flushSave() before reading the file back. The manager and
 * the writable path are process-wide, so the fixture resets them around its tests. The LevelRule
 * tests need neither and call applyLevelRule() on plain records.
 */
#include <gtest/gtest.h>

#include "../Game/ScratchFiles.h"
#include "player/PlayerInfoManager.h"
#include "player/SaveFileWriter.h"

#include "engine/base/Log.h"
#include "engine/io/DurableFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WritableFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A writable directory of its own per test, and a fresh manager.
class PlayerSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters: savePath() and the tests append "msg" straight onto m_dir.
        m_dir = m_scratch.path() + "/";
        eng::FileUtils::getInstance()->setWritablePath(m_dir);
        PlayerInfoManager::DesToryUserInfoManager();
    }
    // Runs before the fixture's members are destroyed, so the manager goes while the scratch
    // folder and the log capture still exist.
    void TearDown() override { PlayerInfoManager::DesToryUserInfoManager(); }
    std::string savePath() const { return m_dir + "msg/msg.json"; }
    // Makes the msg folder first, because tests call this before initPlayerInfo() has had a chance
    // to. A failed ASSERT in here only leaves this helper; the calling test carries on with its
    // failure recorded.
    void writeSave(const std::string& text) {
        PlayerInfoManager::makeDir(m_dir + "msg/");
        ASSERT_TRUE(SaveFileWriter::writeAtomically(savePath(), text));
    }
    // The result of readWhole() is dropped, so a check that some text is absent says little alone;
    // pair it with one for text that must be there.
    std::string readSave() const {
        std::string text;
        SaveFileWriter::readWhole(savePath(), text);
        return text;
    }
    bool logged(const std::string& needle) const { return m_log.logged(needle); }

    simtest::ScratchDir m_scratch;
    simtest::LogCapture m_log;
    std::string m_dir;
};

} // namespace

TEST_F(PlayerSave, FirstStartWritesTheStartingRecordInAnOwnerOnlyFolder) {
    PlayerInfoManager* m = PlayerInfoManager::getInstance();
    m->initPlayerInfo();
    // The whole text is compared, so key order and spacing count too. No flushSave() comes before
    // it: the first record must be on disk by the time initPlayerInfo() returns.
    EXPECT_EQ(readSave(),
              "{\"TodayLoginTime\":1,\"player\":[{\"player_nick\":\"Rookie fisherman0\",\"player_level\":0,"
              "\"player_express\":0,\"coins\":10000,\"exp\":0,\"cannonrank\":1}]}");
    struct stat st {};
    ASSERT_EQ(stat((m_dir + "msg").c_str(), &st), 0);
    // The mask drops the file type bits, leaving only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const PlayerInfo& p = *m->m_playerInfo;
    EXPECT_EQ(p.coins, 10000);
    EXPECT_EQ(p.cannonrank, 1);
    // This field and Energy do not appear in the saved text above, so their starting values can
    // only be seen in memory.
    EXPECT_EQ(p.countdownSeconds, 60);
    EXPECT_EQ(p.Energy, 0);
    // No temporary file is left beside the save.
    EXPECT_FALSE(SaveFileWriter::exists(eng::temporaryPathFor(savePath())));
}

TEST_F(PlayerSave, LaterPlayerObjectsOverwriteKeyByKeyAndEnergyIsReadButNeverWritten) {
    // The second entry holds nothing but coins: it replaces the 500 of the first with 9999999999,
    // while nickname, level and the rest stay as the first entry set them.
    writeSave("{\"TodayLoginTime\":1,\"player\":[{\"player_nick\":\"Old salt\",\"player_level\":4,"
              "\"player_express\":7,\"coins\":500,\"exp\":12,\"cannonrank\":3,\"Energy\":40},{\"coins\":"
              "9999999999}]}");
    PlayerInfoManager* m = PlayerInfoManager::getInstance();
    m->initPlayerInfo();
    const PlayerInfo& p = *m->m_playerInfo;
    EXPECT_EQ(p.player_nick, "Old salt");
    EXPECT_EQ(p.player_level, 4);
    EXPECT_EQ(p.player_express, 7);
    EXPECT_EQ(p.coins, 9999999999LL); // 64-bit
    EXPECT_EQ(p.exp, 12);
    EXPECT_EQ(p.cannonrank, 3);
    EXPECT_EQ(p.Energy, 40);

    m->setUserInfo();
    m->flushSave();
    EXPECT_EQ(readSave().find("Energy"), std::string::npos);
    // Also proves that the file was read at all, since the search for "Energy" above would find
    // nothing in an empty text either.
    EXPECT_NE(readSave().find("\"coins\":9999999999"), std::string::npos);
}

TEST_F(PlayerSave, NicknamesSurviveTheRoundTripWhateverTheyHold) {
    // The entries cover non-ASCII bytes, quotes, a backslash, a newline, NUL bytes and an empty
    // name. The NUL entry needs its explicit length, as construction from a plain C string would
    // stop after "nul". Its 11 bytes are 3 + 1 + 6 plus the literal's own terminator, so that name
    // ends in a NUL as well.
    const std::string nicks[] = {"\xE6\xB8\x94\xE5\xA4\xAB \"Bob\"", "back\\slash\nnew line",
                                 std::string("nul\0inside", 11), ""};
    for (const std::string& nick : nicks) {
        PlayerInfo p;
        p.player_nick = nick;
        p.coins = 42;
        PlayerInfo loaded;
        ASSERT_TRUE(PlayerInfoManager::applySaveText(PlayerInfoManager::serialize(p), loaded, "round trip"));
        EXPECT_EQ(loaded.player_nick, nick);
        EXPECT_EQ(loaded.coins, 42);
    }
}

namespace {
// Its 777 coins differ from the 10000 of a starting record, so a test can tell recovery from the
// backup apart from a fresh start.
const char* const kGoodRecord =
    "{\"TodayLoginTime\":1,\"player\":[{\"player_nick\":\"Old salt\",\"player_level\":4,"
    "\"player_express\":7,\"coins\":777,\"exp\":12,\"cannonrank\":3}]}";

// A whole record with one key's value replaced (or, with an empty value, left out).
std::string with(const std::string& key, const std::string& value) {
    // The order here is the order in the text. A key that is not in this list changes nothing, and
    // the caller must supply the quotes when the value is a JSON string.
    const std::pair<const char*, std::string> keys[] = {
        {"player_nick", "\"x\""}, {"player_level", "1"}, {"player_express", "0"},
        {"coins", "5"},           {"exp", "0"},          {"cannonrank", "1"}};
    std::string out = "{\"player\":[{";
    for (const auto& [name, normal] : keys) {
        const std::string v = name == key ? value : normal;
        if (v.empty())
            continue;
        // The comma goes in front of a key, and only once one has been written, so leaving out any
        // key still gives valid JSON. Without player_nick the text starts
        // {"player":[{"player_level":1, with no stray comma.
        if (out.back() != '{')
            out += ",";
        out += "\"" + std::string(name) + "\":" + v;
    }
    return out + "}]}";
}

// Puts an array nested to the given depth where coins belongs: a depth of 3 gives "coins":[[[]]].
// The brackets balance, so the text is valid JSON and only the type of the value is wrong.
std::string deeplyNested(int depth) {
    return with("coins",
                std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'));
}
} // namespace

// Two of the numbers sit just past a limit: 2147483648 is one above INT32_MAX, and
// 18446744073709551615 is 2^64 - 1, beyond what a signed 64-bit total can hold. The huge nickname
// is 2 << 20, or 2097152, characters long.
TEST_F(PlayerSave, ADamagedSaveIsKeptAndThePlayerGoesOnFromTheLastGoodOne) {
    const struct Case {
        const char* what;
        std::string text;
        const char* damage; // what the log line says was wrong
    } cases[] = {
        {"empty", "", "it is empty"},
        {"garbage", "\x01\xff garbage", "not one JSON document"},
        {"cut short", "{\"player\":[{\"coins\":5", "not one JSON document"},
        {"trailing junk", std::string(kGoodRecord) + "xyz", "not one JSON document"},
        {"two documents", std::string(kGoodRecord) + kGoodRecord, "not one JSON document"},
        {"junk behind a NUL", std::string(kGoodRecord) + std::string(1, '\0') + "junk", "NUL byte"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"player not an array", "{\"player\":{\"coins\":5}}", "no \"player\" array"},
        {"entry not an object", "{\"player\":[5]}", "entry is not an object"},
        {"coins as text", with("coins", "\"25000\""), "\"coins\" is a string"},
        {"coins with a fraction", with("coins", "25000.5"), "\"coins\" is a number with a fraction"},
        {"coins with an exponent", with("coins", "1e30"),
         "\"coins\" is a number with a fraction or exponent"},
        {"coins null", with("coins", "null"), "\"coins\" is null"},
        {"coins above 64 bits", with("coins", "18446744073709551615"),
         "\"coins\" is an integer above 64 bits"},
        {"level above 32 bits", with("player_level", "2147483648"),
         "\"player_level\" is an integer, not one within 32 bits"},
        {"nickname a number", with("player_nick", "5"), "\"player_nick\" is an integer, not a string"},
        {"deep nesting", deeplyNested(200000), "\"coins\" is an array"},
        {"huge", with("player_nick", "\"" + std::string(2u << 20, 'n') + "\""), "larger than any save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines logged for the previous case would otherwise satisfy the checks below.
        m_log.clear();
        writeSave(c.text);
        ASSERT_TRUE(SaveFileWriter::writeAtomically(savePath() + ".bak", kGoodRecord));
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager* m = PlayerInfoManager::getInstance();
        m->initPlayerInfo();
        EXPECT_EQ(m->m_playerInfo->coins, 777);
        EXPECT_EQ(m->m_playerInfo->player_nick, "Old salt");
        EXPECT_EQ(m->m_playerInfo->cannonrank, 3);
        EXPECT_TRUE(logged("save file " + savePath() + " is damaged (")) << "one line names the file";
        EXPECT_TRUE(logged(c.damage));
        std::string kept;
        ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".damaged", kept));
        // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both texts,
        // which run to over 2 MiB in the huge case.
        EXPECT_TRUE(kept == c.text) << "the damaged bytes are kept as they were";
        // The recovered record is the save now, and the last good one is still there behind it.
        PlayerInfo reread;
        EXPECT_TRUE(PlayerInfoManager::applySaveText(readSave(), reread, savePath()));
        EXPECT_EQ(reread.coins, 777);
        std::string backup;
        ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".bak", backup));
        EXPECT_EQ(backup, kGoodRecord);
        // Frees the name for the next case. With this copy still there, the next one would be kept
        // as ".damaged.2" and the read above would find the old bytes.
        std::remove((savePath() + ".damaged").c_str());
    }
}

TEST_F(PlayerSave, WithoutAGoodBackupADamagedSaveStartsFromTheStartingValuesNeverFromZero) {
    for (const char* backup : {"", "also garbage"}) {
        SCOPED_TRACE(backup);
        writeSave(with("coins", "\"lots\""));
        // The first pass writes no backup file; the second writes one that is itself unreadable as
        // a record. Both must end at the starting values.
        if (*backup) {
            ASSERT_TRUE(SaveFileWriter::writeAtomically(savePath() + ".bak", backup));
        }
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager* m = PlayerInfoManager::getInstance();
        m->initPlayerInfo();
        EXPECT_EQ(m->m_playerInfo->coins, 10000);
        EXPECT_EQ(m->m_playerInfo->player_nick, "Rookie fisherman0");
        EXPECT_EQ(m->m_playerInfo->cannonrank, 1);
        EXPECT_TRUE(logged("the starting values"));
    }
}

TEST_F(PlayerSave, EachDamagedSaveIsKeptUnderANewNameAndLoggedOnce) {
    const std::string first = "{\"player\":[{\"coins\":";
    const std::string second = with("coins", "null");
    for (const std::string& text : {first, second}) {
        // Clearing inside the loop means that the count below covers the second file alone. The
        // folder is not cleared, so the first copy still holds the plain ".damaged" name when the
        // second needs one.
        m_log.clear();
        writeSave(text);
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager::getInstance()->initPlayerInfo();
    }
    std::string kept;
    ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".damaged", kept));
    EXPECT_EQ(kept, first);
    ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".damaged.2", kept));
    EXPECT_EQ(kept, second);
    EXPECT_EQ(m_log.count("is damaged"), 1) << "one line per damaged file";
    EXPECT_TRUE(logged("\"coins\" is null"));
    EXPECT_TRUE(logged("kept as " + savePath() + ".damaged.2"));
}

TEST_F(PlayerSave, AnythingButARegularSaveIsDamagedAndTheBackupIsNeverReplacedByAFreshRecord) {
    struct Case {
        // The makers capture nothing, so they convert to plain function pointers. They get the
        // save path after the folder and the backup exist.
        const char* what;
        void (*make)(const std::string& save);
    } cases[] = {
        {"nothing there", [](const std::string&) {}},
        {"a dangling link",
         [](const std::string& p) { ASSERT_EQ(symlink("/nowhere/msg.json", p.c_str()), 0); }},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the case from an empty folder, whatever the last one left there: a link, a pipe,
        // a folder or numbered copies.
        ASSERT_EQ(std::system(("rm -rf '" + m_dir + "msg'").c_str()), 0);
        PlayerInfoManager::makeDir(m_dir + "msg/");
        ASSERT_TRUE(SaveFileWriter::writeAtomically(savePath() + ".bak", kGoodRecord));
        c.make(savePath());
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager* m = PlayerInfoManager::getInstance();
        // Opening a named pipe for reading normally waits until a writer turns up, and here none
        // ever does, so a plain open would hang the test.
        m->initPlayerInfo(); // must not block on the pipe
        EXPECT_EQ(m->m_playerInfo->coins, 777) << "play goes on from the backup";
        m->m_playerInfo->coins = 800;
        m->setUserInfo();
        m->setUserInfo();
        m->flushSave();
        struct stat st {};
        // lstat() looks at the entry itself. With stat(), a link to a regular file would pass for
        // a plain save.
        ASSERT_EQ(lstat(savePath().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the save is a plain file again";
        std::string backup;
        ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".bak", backup));
        // 10000 is the starting amount. The backup may hold 777 or 800 coins here, depending on
        // how far the saves have moved it on, but not a new player's record.
        EXPECT_EQ(backup.find("\"coins\":10000"), std::string::npos) << "never a fresh record";
        // With no file at the save path there was nothing to set aside. In the link case the kept
        // entry still points nowhere, so stat() would report it missing where lstat() finds it.
        if (std::strcmp(c.what, "nothing there") != 0)
            EXPECT_EQ(lstat((savePath() + ".damaged").c_str(), &st), 0) << "kept aside";
    }
}

TEST_F(PlayerSave, TheThousandAndFirstDamagedSaveIsKeptToo) {
    writeSave("{\"player\":");
    // Takes the names ".damaged", ".damaged.2" and so on up to ".damaged.1000"; the first has no
    // number. The next free name is therefore ".damaged.1001", and the older copies must not be
    // overwritten to make room.
    for (int n = 1; n <= 1000; ++n)
        ASSERT_TRUE(SaveFileWriter::writeAtomically(
            savePath() + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n)), "old copy"));
    ASSERT_TRUE(SaveFileWriter::writeAtomically(savePath() + ".bak", kGoodRecord));
    PlayerInfoManager::getInstance()->initPlayerInfo();
    std::string kept;
    ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".damaged.1001", kept));
    EXPECT_EQ(kept, "{\"player\":");
    ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".damaged.1000", kept));
    EXPECT_EQ(kept, "old copy");
    EXPECT_EQ(PlayerInfoManager::getInstance()->m_playerInfo->coins, 777);
}

TEST_F(PlayerSave, EverySaveKeepsThePreviousOneAsTheLastGoodSave) {
    writeSave(kGoodRecord);
    PlayerInfoManager* m = PlayerInfoManager::getInstance();
    m->initPlayerInfo();
    m->m_playerInfo->coins = 778;
    m->setUserInfo();
    // Flushing between the two changes keeps them as separate writes. The backup trails by one:
    // saving 778 leaves 777 behind it, and saving 779 leaves 778. Two changes merged into one
    // write would skip a step.
    m->flushSave();
    std::string backup;
    ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".bak", backup));
    EXPECT_EQ(backup, kGoodRecord);
    m->m_playerInfo->coins = 779;
    m->setUserInfo();
    m->flushSave();
    ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".bak", backup));
    EXPECT_NE(backup.find("\"coins\":778"), std::string::npos);
    EXPECT_NE(readSave().find("\"coins\":779"), std::string::npos);
}

// A key left out costs only its own field: the rest of the record loads, the file stays the save.
TEST_F(PlayerSave, AMissingKeyTakesItsStartingValueAndTheRestOfTheRecordLoads) {
    // The expected values mix both sources: with "coins" left out, coins is the starting 10000
    // while level 1, nickname "x" and rank 1 come from the text. An empty player array still
    // counts as a sound save, with six keys missing.
    const struct Case {
        const char* what;
        std::string text;
        int64_t coins;
        int32_t level;
        const char* nick;
        int32_t rank;
        std::vector<const char*> missing;
    } cases[] = {
        {"no player_express",
         "{\"player\":[{\"player_nick\":\"Old salt\",\"player_level\":5,\"coins\":500000,\"exp\":3,"
         "\"cannonrank\":6}]}",
         500000,
         5,
         "Old salt",
         6,
         {"player_express"}},
        {"no coins", with("coins", ""), 10000, 1, "x", 1, {"coins"}},
        {"no nickname or rank",
         "{\"player\":[{\"player_level\":2,\"player_express\":0,\"coins\":7,\"exp\":0}]}",
         7,
         2,
         "Rookie fisherman0",
         1,
         {"player_nick", "cannonrank"}},
        {"an empty player array",
         "{\"player\":[]}",
         10000,
         0,
         "Rookie fisherman0",
         1,
         {"player_nick", "player_level", "player_express", "coins", "exp", "cannonrank"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        writeSave(c.text);
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager* m = PlayerInfoManager::getInstance();
        m->initPlayerInfo();
        EXPECT_EQ(m->m_playerInfo->coins, c.coins);
        EXPECT_EQ(m->m_playerInfo->player_level, c.level);
        EXPECT_EQ(m->m_playerInfo->player_nick, c.nick);
        EXPECT_EQ(m->m_playerInfo->cannonrank, c.rank);
        EXPECT_FALSE(logged("is damaged"));
        EXPECT_FALSE(std::filesystem::exists(savePath() + ".damaged"));
        // Together with the loop below, this pins the log from both sides: the count rules out
        // extra lines, and the loop checks that the expected keys are named.
        EXPECT_EQ(size_t(m_log.count("has no \"")), c.missing.size()) << "one line per missing key";
        for (const char* key : c.missing)
            EXPECT_TRUE(logged(std::string("has no \"") + key + "\"; it takes its starting value")) << key;
    }
}

// Zero is not the starting value: cannonrank -3 becomes 0, whereas a missing cannonrank would
// become 1. The load still succeeds, and the last argument only names the source in the log line.
TEST_F(PlayerSave, NegativeNumbersCountAsZeroAndAreLogged) {
    PlayerInfo p;
    p.coins = 50;
    ASSERT_TRUE(PlayerInfoManager::applySaveText("{\"player\":[{\"player_nick\":\"x\",\"coins\":-5000,"
                                                 "\"exp\":-1,\"player_level\":-2,\"cannonrank\":-3,"
                                                 "\"player_express\":-4}]}",
                                                 p, "negative.json"));
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(p.player_level, 0);
    EXPECT_EQ(p.cannonrank, 0);
    EXPECT_EQ(p.player_express, 0);
    EXPECT_TRUE(logged("negative.json: \"coins\" was -5000, counted as 0"));
}

TEST_F(PlayerSave, AFailedWriteKeepsTheOldFileAndTheRecordInMemory) {
    PlayerInfoManager* m = PlayerInfoManager::getInstance();
    m->initPlayerInfo();
    const std::string before = readSave();
    // Each step of the write failing in turn, as a full disk or a read-only folder makes it.
    for (const char* failing : {"open", "write", "fsync", "rename"}) {
        SCOPED_TRACE(failing);
        // The hook is asked at the named steps of a write. A non-zero errno makes that step fail,
        // and 0 lets it go ahead, so one step fails per pass.
        eng::setWriteFaultForTesting([failing](const char* step, const std::string&) {
            return std::strcmp(step, failing) == 0 ? ENOSPC : 0;
        });
        m->m_playerInfo->coins = 1;
        m->setUserInfo();
        m->flushSave();
        // The hook is global, so it must be gone before later writes. No ASSERT stands between
        // setting and clearing it, as an early return would leave it active for other tests.
        eng::setWriteFaultForTesting(nullptr);
        EXPECT_EQ(readSave(), before);
    }
    EXPECT_EQ(m->m_playerInfo->coins, 1);
    EXPECT_TRUE(logged("could not be written"));
}

namespace {
// The row type that applyLevelRule() reads here: speed is the experience needed, gold the coins
// paid out, and name the new nickname.
struct Level {
    float speed = 0.f;
    int32_t gold = 0;
    std::string name;
};
} // namespace

TEST(LevelRule, LevelsUpOnlyWhenExperienceIsStrictlyAboveTheNeed) {
    // The key is the level to be reached, so a level 0 record is measured against row 1. Its need
    // of 100.9 counts as 100: with 101 experience the record reaches level 1, keeps 101 - 100 = 1
    // and gains 500 coins. A level 2 record finds no row 3 and stays unchanged.
    std::map<int32_t, Level> levels{{1, {100.9f, 500, "Deckhand"}}, {2, {300.f, 900, "Bosun"}}};
    struct Case {
        int level;
        int exp;
        int32_t reward;
        int levelAfter;
        int expAfter;
    } cases[] = {
        {0, 100, 0, 0, 100}, // the need is truncated to 100: equal is not enough
        {0, 101, 500, 1, 1},
        {0, 1000, 500, 1, 900},  // one level per call; the surplus stays
        {2, 99999, 0, 2, 99999}, // the last level of the table
    };
    for (const Case& c : cases) {
        PlayerInfo p;
        p.player_level = c.level;
        p.exp = c.exp;
        p.coins = 10;
        p.cannonrank = 1;
        p.player_nick = "before";
        SCOPED_TRACE(c.exp);
        EXPECT_EQ(PlayerInfoManager::applyLevelRule(p, levels), c.reward);
        EXPECT_EQ(p.player_level, c.levelAfter);
        EXPECT_EQ(p.exp, c.expAfter);
        EXPECT_EQ(p.coins, 10 + c.reward);
        EXPECT_EQ(p.cannonrank, c.reward ? 2 : 1);
        EXPECT_EQ(p.player_nick, c.reward ? "Deckhand" : "before");
    }
    // Looking up a missing row with the map's operator[] would insert an empty one, and a later
    // call would then level up against it.
    EXPECT_EQ(levels.size(), 2u); // reading never adds levels
}

TEST(LevelRule, RecordsAtTheTopStayAtTheTop) {
    // The hugely negative need makes the leftover experience, INT32_MAX minus the need, far too
    // large for 32 bits, so the result has to stop at INT32_MAX.
    std::map<int32_t, Level> levels{{1, {-2147483647.f, 500, "Deckhand"}}};
    PlayerInfo top;
    top.player_level = INT32_MAX;
    top.exp = INT32_MAX;
    // The next level would be INT32_MAX + 1, which does not fit, so nothing is paid and the level
    // stays.
    EXPECT_EQ(PlayerInfoManager::applyLevelRule(top, levels), 0);
    EXPECT_EQ(top.player_level, INT32_MAX);

    PlayerInfo rich;
    rich.coins = INT64_MAX - 1;
    rich.exp = INT32_MAX;
    rich.cannonrank = INT32_MAX;
    // The return value is the full reward of the row, although only 1 coin fits before the total
    // reaches INT64_MAX.
    EXPECT_EQ(PlayerInfoManager::applyLevelRule(rich, levels), 500);
    EXPECT_EQ(rich.coins, INT64_MAX);
    EXPECT_EQ(rich.exp, INT32_MAX);
    EXPECT_EQ(rich.cannonrank, INT32_MAX);
}
