/*
 * Loads animation frame counts and the game's tables from a scratch folder that stands in as the
 * resource root, so a test decides which files exist by writing them. Captured log lines show
 * which file or table a load stopped at.
 */
#include <gtest/gtest.h>

#include "Game/AnimateFrameConfig.h"
#include "Game/FishGameData.h"
#include "ScratchFiles.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class GameDataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir((m_dir.path() + "/animation").c_str(), 0700);
        // The resource root is shared by the whole process, so it is kept here and put back in
        // TearDown for the tests that follow.
        m_oldRoot = eng::FileUtils::getInstance()->getResourceRoot();
        eng::FileUtils::getInstance()->setResourceRoot(m_dir.path());
    }
    void TearDown() override { eng::FileUtils::getInstance()->setResourceRoot(m_oldRoot); }
    void write(const std::string& name, const std::string& text) { m_dir.write(name, text); }
    bool logged(const std::string& needle) const { return m_log.logged(needle); }

    simtest::ScratchDir m_dir;
    simtest::LogCapture m_log;
    std::string m_oldRoot;
};

// Builds the list for fish 1007 only. The fixed 0 before the number gives two digits for up to 9
// frames.
std::string frameList(int frames) {
    std::string s = "<plist><dict><key>frames</key><dict>";
    for (int i = 1; i <= frames; ++i)
        s += "<key>fish_1007_0" + std::to_string(i) +
             ".png</key><dict><key>frame</key><string>{{0,0},{10,10}}</string></dict>";
    return s + "</dict></dict></plist>";
}

} // namespace

TEST_F(GameDataFiles, FrameCountsComeFromTheListsAndDurationsFromTheTable) {
    write("animation/fish_1007.plist", frameList(3));
    // Cut off inside a key, so it cannot be parsed. The fish gets 0 frames but keeps its duration
    // from the table, and init still succeeds.
    write("animation/fish_1000.plist", "<plist><dict><key>frames</key><dict><key>fish_");
    AnimateFrameConfig config;
    EXPECT_TRUE(config.init());
    EXPECT_EQ(config[1007], std::make_pair(3, 0.6f));
    EXPECT_EQ(config[1000], std::make_pair(0, 1.33f)); // malformed: no frames, logged by name
    EXPECT_TRUE(logged("animation/fish_1000.plist"));
    EXPECT_EQ(config[1019], std::make_pair(0, 1.5f));
    EXPECT_EQ(config[5000], std::make_pair(0, 0.f));
    // Asking for 5000 added an empty entry: 21 known numbers and that one make 22.
    EXPECT_EQ(config.size(), 22u); // 1000..1020 and the number just asked for
}

TEST_F(GameDataFiles, AMissingTableGivesNoDataAndTheNextCallTriesAgain) {
    // Drops an instance an earlier test may have left, which would be returned without any
    // loading.
    FishGameData::closeInstance();
    EXPECT_EQ(FishGameData::getInstance(), nullptr);
    EXPECT_TRUE(logged("init battery_model_cfg Fail!"));
    EXPECT_TRUE(logged("init game data Fail!"));

    m_log.clear();
    mkdir((m_dir.path() + "/configs").c_str(), 0700);
    mkdir((m_dir.path() + "/configs/datas").c_str(), 0700);
    write("configs/datas/BetteryModel.txt", "[{\"id\":1,\"bulletId\":10001}]");
    write("configs/datas/BulletModel.txt", "[{\"id\":10001,\"speed\":300,\"rang\":50}]");
    write("configs/datas/CFishModel.txt", "[{\"id\":1001,\"reslId\":1001}]");
    // With the three tables in place the load gets further and stops at the constants. A failed
    // load is not kept, so each call reads the files anew.
    EXPECT_EQ(FishGameData::getInstance(), nullptr);
    EXPECT_TRUE(logged("init game_basic_config Fail!"));

    write("configs/gameBasic.xml", "<Datas><d key=\"BULLET_MAX_AMOUT\">20</d></Datas>");
    FishGameData* data = FishGameData::getInstance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->battery(1).bulletId, 10001);
    EXPECT_FLOAT_EQ(data->bullet(10001).rang, 50);
    EXPECT_FLOAT_EQ(data->m_gameBasicConfig["BULLET_MAX_AMOUT"], 20);
    EXPECT_EQ(data->m_playerNum, 0);
    // Closed so that data from the scratch folder does not reach later tests.
    FishGameData::closeInstance();
}
