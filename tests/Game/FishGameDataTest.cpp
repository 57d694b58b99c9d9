#include <gtest/gtest.h>

#include "Game/AnimateFrameConfig.h"
#include "Game/FishGameData.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class GameDataFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/reefshot_gamedata_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        mkdir((m_root + "/animation").c_str(), 0700);
        m_oldRoot = eng::FileUtils::getInstance()->getResourceRoot();
        eng::FileUtils::getInstance()->setResourceRoot(m_root);
        eng::setLogSink([this](eng::LogLevel, const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override
    {
        eng::setLogSink(nullptr);
        eng::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
        std::string cmd = "rm -rf '" + m_root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(m_root + "/" + name) << text; }
    bool logged(const std::string& needle) const
    {
        for (const auto& l : m_log)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    std::string m_root, m_oldRoot;
    std::vector<std::string> m_log;
};

std::string frameList(int frames)
{
    std::string s = "<plist><dict><key>frames</key><dict>";
    for (int i = 1; i <= frames; ++i)
        s += "<key>fish_1007_0" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{0,0},{10,10}}</string></dict>";
    return s + "</dict></dict></plist>";
}

} // namespace

TEST_F(GameDataFiles, FrameCountsComeFromTheListsAndDurationsFromTheTable)
{
    write("animation/fish_1007.plist", frameList(3));
    write("animation/fish_1000.plist", "<plist><dict><key>frames</key><dict><key>fish_");
    AnimateFrameConfig config;
    EXPECT_TRUE(config.init());
    EXPECT_EQ(config[1007], std::make_pair(3, 0.6f));
    EXPECT_EQ(config[1000], std::make_pair(0, 1.33f)); // malformed: no frames, logged by name
    EXPECT_TRUE(logged("animation/fish_1000.plist"));
    EXPECT_EQ(config[1019], std::make_pair(0, 1.5f));
    EXPECT_EQ(config[5000], std::make_pair(0, 0.f));
    EXPECT_EQ(config.size(), 22u); // 1000..1020 and the number just asked for
}

TEST_F(GameDataFiles, AMissingTableGivesNoDataAndTheNextCallTriesAgain)
{
    FishGameData::closeInstance();
    EXPECT_EQ(FishGameData::getInstance(), nullptr);
    EXPECT_TRUE(logged("init battery_model_cfg Fail!"));
    EXPECT_TRUE(logged("init game data Fail!"));

    m_log.clear();
    mkdir((m_root + "/configs").c_str(), 0700);
    mkdir((m_root + "/configs/datas").c_str(), 0700);
    write("configs/datas/BetteryModel.txt", "[{\"id\":1,\"bulletId\":10001}]");
    write("configs/datas/BulletModel.txt", "[{\"id\":10001,\"speed\":300,\"rang\":50}]");
    write("configs/datas/CFishModel.txt", "[{\"id\":1001,\"reslId\":1001}]");
    EXPECT_EQ(FishGameData::getInstance(), nullptr);
    EXPECT_TRUE(logged("init game_basic_config Fail!"));

    write("configs/gameBasic.xml", "<Datas><d key=\"BULLET_MAX_AMOUT\">20</d></Datas>");
    FishGameData* data = FishGameData::getInstance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->battery(1).bulletId, 10001);
    EXPECT_FLOAT_EQ(data->bullet(10001).rang, 50);
    EXPECT_FLOAT_EQ(data->m_gameBasicConfig["BULLET_MAX_AMOUT"], 20);
    EXPECT_EQ(data->m_playerNum, 0);
    FishGameData::closeInstance();
}
