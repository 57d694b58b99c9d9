#include <gtest/gtest.h>

#include "player/PlayerInfoManager.h"
#include "player/SaveFileWriter.h"
#include "tests/Game/ScratchFiles.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A writable directory of its own per test, and a fresh manager.
class PlayerSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = m_scratch.path() + "/";
        eng::FileUtils::getInstance()->setWritablePath(m_dir);
        PlayerInfoManager::DesToryUserInfoManager();
    }
    void TearDown() override { PlayerInfoManager::DesToryUserInfoManager(); }
    std::string savePath() const { return m_dir + "msg/msg.json"; }
    void writeSave(const std::string& text)
    {
        PlayerInfoManager::makeDir(m_dir + "msg/");
        ASSERT_TRUE(SaveFileWriter::writeAtomically(savePath(), text));
    }
    std::string readSave() const
    {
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

TEST_F(PlayerSave, FirstStartWritesTheStartingRecordInAnOwnerOnlyFolder)
{
    PlayerInfoManager* m = PlayerInfoManager::getInstance();
    m->initPlayerInfo();
    EXPECT_EQ(readSave(), "{\"TodayLoginTime\":1,\"player\":[{\"player_nick\":\"Rookie fisherman0\",\"player_level\":0,"
                          "\"player_express\":0,\"coins\":10000,\"exp\":0,\"cannonrank\":1}]}");
    struct stat st {};
    ASSERT_EQ(stat((m_dir + "msg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const PlayerInfo& p = *m->m_playerInfo;
    EXPECT_EQ(p.coins, 10000);
    EXPECT_EQ(p.cannonrank, 1);
    EXPECT_EQ(p.countdownSeconds, 60);
    EXPECT_EQ(p.Energy, 0);
    // No temporary file is left beside the save.
    EXPECT_FALSE(SaveFileWriter::exists(savePath() + ".tmp"));
}

TEST_F(PlayerSave, LaterPlayerObjectsOverwriteKeyByKeyAndEnergyIsReadButNeverWritten)
{
    writeSave("{\"TodayLoginTime\":1,\"player\":[{\"player_nick\":\"Old salt\",\"player_level\":4,"
              "\"player_express\":7,\"coins\":500,\"exp\":12,\"cannonrank\":3,\"Energy\":40},{\"coins\":9999999999}]}");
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
    EXPECT_EQ(readSave().find("Energy"), std::string::npos);
    EXPECT_NE(readSave().find("\"coins\":9999999999"), std::string::npos);
}

TEST_F(PlayerSave, NicknamesSurviveTheRoundTripWhateverTheyHold)
{
    const std::string nicks[] = {"\xE6\xB8\x94\xE5\xA4\xAB \"Bob\"", "back\\slash\nnew line", std::string("nul\0inside", 11), ""};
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

TEST_F(PlayerSave, ValuesOfTheWrongKindAreSkippedAndTheOtherKeysKept)
{
    writeSave("{\"player\":[{\"player_nick\":5,\"player_level\":\"7\",\"coins\":\"lots\",\"exp\":1.5,"
              "\"cannonrank\":2,\"player_express\":3}]}");
    PlayerInfo p;
    p.player_nick = "kept";
    p.coins = 123;
    ASSERT_TRUE(PlayerInfoManager::applySaveText(readSave(), p, savePath()));
    EXPECT_EQ(p.player_nick, "kept");
    EXPECT_EQ(p.coins, 123);
    EXPECT_EQ(p.player_level, 0);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(p.cannonrank, 2);
    EXPECT_EQ(p.player_express, 3);
    EXPECT_TRUE(logged("\"coins\" has the wrong kind"));
    EXPECT_TRUE(logged(savePath()));
}

TEST_F(PlayerSave, DamagedFilesLeaveTheRecordAloneAndAreKeptForRecovery)
{
    const char* damaged[] = {"{\"player\":[{\"coins\":5", "[1,2]", "{\"player\":{\"coins\":5}}", "\x01\xff garbage"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        m_log.clear();
        writeSave(text);
        PlayerInfoManager::DesToryUserInfoManager();
        PlayerInfoManager* m = PlayerInfoManager::getInstance();
        m->initPlayerInfo(); // the file exists, so no starting values
        EXPECT_EQ(m->m_playerInfo->coins, 0);
        EXPECT_EQ(m->m_playerInfo->player_nick, "");
        EXPECT_TRUE(logged(savePath()));
        std::string kept;
        ASSERT_TRUE(SaveFileWriter::readWhole(savePath() + ".damaged", kept));
        EXPECT_EQ(kept, text);
    }
}

TEST_F(PlayerSave, AFailedWriteKeepsTheOldFileAndTheRecordInMemory)
{
    PlayerInfoManager* m = PlayerInfoManager::getInstance();
    m->initPlayerInfo();
    const std::string before = readSave();
    // A directory where the temporary file should go makes the write fail, even for root.
    ASSERT_EQ(mkdir((savePath() + ".tmp").c_str(), 0700), 0);
    m->m_playerInfo->coins = 1;
    m->setUserInfo();
    EXPECT_EQ(readSave(), before);
    EXPECT_EQ(m->m_playerInfo->coins, 1);
    EXPECT_TRUE(logged("could not be written"));
}

namespace {
struct Level {
    float speed = 0.f;
    int32_t gold = 0;
    std::string name;
};
} // namespace

TEST(LevelRule, LevelsUpOnlyWhenExperienceIsStrictlyAboveTheNeed)
{
    std::map<int32_t, Level> levels{{1, {100.9f, 500, "Deckhand"}}, {2, {300.f, 900, "Bosun"}}};
    struct Case {
        int level;
        int exp;
        int32_t reward;
        int levelAfter;
        int expAfter;
    } cases[] = {
        {0, 100, 0, 0, 100},   // the need is truncated to 100: equal is not enough
        {0, 101, 500, 1, 1},
        {0, 1000, 500, 1, 900}, // one level per call; the surplus stays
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
    EXPECT_EQ(levels.size(), 2u); // reading never adds levels
}
