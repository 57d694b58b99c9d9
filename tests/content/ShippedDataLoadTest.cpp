// The authored files as the game itself reads them: every loader accepts them and sees the same
// records, paths and texts that the direct reads of the other content tests see.

#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "data/GameBasicConfig.h"
#include "data/JsonDataUtil.h"
#include "data/TextUtils.h"
#include "engine/io/FileUtils.h"

namespace {

// Both loaders are singletons that keep what they read, so each test starts and ends without an
// instance, and the old resource root is kept to be put back afterwards.
class ShippedData : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldRoot = eng::FileUtils::getInstance()->getResourceRoot();
        eng::FileUtils::getInstance()->setResourceRoot(std::string(REEFSHOT_SOURCE_DIR) + "/Resources");
        // Dropping the instance makes the next getInstance() load from the root just set. The
        // screen size has to be set before that call, because path points are scaled while
        // loading.
        JsonDataUtil::DestoryInstance();
        JsonDataUtil::setScreenSize(eng::Size(1136, 640));
        TextUtils::destoryInstance(); // texts are cached per file name; start from the shipped file
    }
    void TearDown() override {
        // Without this a later test would be served the shipped tables and texts even though the
        // root has changed.
        JsonDataUtil::DestoryInstance();
        TextUtils::destoryInstance();
        eng::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
    }
    std::string m_oldRoot;
};

} // namespace

TEST_F(ShippedData, TheGameLoadsEveryTableAndSeesRoomOneWhole) {
    JsonDataUtil* data = JsonDataUtil::getInstance();
    ASSERT_NE(data, nullptr) << "a shipped data file failed to load";

    EXPECT_EQ(data->getFishModel().size(), 21u);
    EXPECT_EQ(data->getBattery(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(data->m_roomModelConfig.m_datas[1].screen, 2000);

    std::vector<content::Path> paths;
    ASSERT_TRUE(content::loadFreePaths(paths));
    // The counts must match before the loop, which uses each position in the direct read as the
    // key into the loaded paths.
    ASSERT_EQ(data->m_fishPathConfig.m_paths.size(), paths.size());
    // The loader's thinning keeps exactly the points the content checks walked.
    for (size_t p = 0; p < paths.size(); ++p) {
        const auto& loaded = data->m_fishPathConfig.m_paths[static_cast<int32_t>(p)];
        ASSERT_EQ(loaded.size(), paths[p].size()) << "path " << p;
        // Points are held in key order, so begin() is the first and rbegin() the last. The 0.01
        // tolerance absorbs float rounding in the scaling.
        EXPECT_NEAR(loaded.begin()->second.x, paths[p].front().x, 0.01) << "path " << p;
        EXPECT_NEAR(loaded.rbegin()->second.y, paths[p].back().y, 0.01) << "path " << p;
    }

    EXPECT_EQ(data->m_fishCollectConfig.m_collects.size(), data->m_fishCollectModelConfig.m_datas.size());
    for (const auto& entry : data->m_fishCollectModelConfig.m_datas)
        EXPECT_GT(data->m_fishCollectConfig.m_totalTimes[entry.first], 0) << entry.second.fileName;

    // Catch rules arrive intact: floats written as integers, pairs split on "_".
    rapidjson::Document rules;
    ASSERT_TRUE(content::loadTable("FishModel.txt", rules));
    for (const auto& entry : content::rowsById(rules)) {
        // Indexing a map adds a default record for an absent id, so a row the loader dropped shows
        // up as field mismatches below.
        const FishModel& loaded = data->m_fishModelConfig.m_datas[entry.first];
        const rapidjson::Value& row = *entry.second;
        EXPECT_EQ(loaded.reslId, content::intField(row, "reslId")) << entry.first;
        EXPECT_EQ(loaded.rate, content::splitPair(content::strField(row, "rate"))) << entry.first;
        EXPECT_EQ(loaded.appearInterval, content::splitPair(content::strField(row, "appearInterval")))
            << entry.first;
        EXPECT_FLOAT_EQ(loaded.defeatProbability,
                        static_cast<float>(content::numField(row, "defeatProbability")))
            << entry.first;
        EXPECT_FLOAT_EQ(loaded.speed, static_cast<float>(content::numField(row, "speed"))) << entry.first;
    }
}

TEST_F(ShippedData, ConstantsAndTextsReadThroughTheGame) {
    GameBasicConfig basic;
    ASSERT_TRUE(basic.init());
    EXPECT_GT(basic["BULLET_COLD_CD"], 0.0f);
    EXPECT_GE(basic["BULLET_MAX_AMOUT"], 1.0f);

    std::map<std::string, std::string> texts;
    ASSERT_TRUE(content::loadTexts("lab.property", texts));
    TextUtils* t = TextUtils::getInstance();
    // The direct read drives the loop, so every key it finds must give the same text through the
    // game's lookup.
    for (const auto& entry : texts)
        EXPECT_EQ(t->getLocalString("configs/lab.property", entry.first, false), entry.second) << entry.first;
}
