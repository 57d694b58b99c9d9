/*
 * Loads the whole set of game data through the JsonDataUtil singleton and checks what it serves.
 * The fixture writes a tiny but complete set of tables, paths and formations, and each test then
 * changes one thing before the first getInstance(), because loading happens in that call. Later
 * calls return the same instance until DestoryInstance() drops it. A missing file makes the load
 * fail as a whole, while a broken table only comes out empty. The last test runs the same load on
 * the configs of the build and accepts no log line at all.
 */
#include "data/JsonDataUtil.h"
#include "DataFixture.h"
#include "engine/runtime/Director.h"

namespace {

class JsonDataUtilLoad : public DataFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since write() needs the temporary folder it creates.
        DataFixture::SetUp();
        JsonDataUtil::DestoryInstance();
        JsonDataUtil::setScreenSize(eng::Size(1000, 500));
        const char* tables[] = {"BetteryModel",   "BulletModel",    "CFishModel",
                                "FishGroupModel", "PlayerModel",    "FishModel",
                                "ShopModel",      "DailyTaskModel", "DailyLoginModel"};
        // One record with an id is enough for each of these tables to load.
        for (const char* t : tables)
            write(std::string("configs/datas/") + t + ".txt", "[{\"id\": 1}]");
        // The trailing "|" must not add an extra battery: "1|2|3|" gives 1, 2, 3.
        write("configs/datas/RoomModel.txt",
              R"([{"roomId": 1, "betterys": "1|2|3|", "fishId": "1001|1002", "fishCollectIds": "2|1"}])");
        // The ids are deliberately out of order, so the test can tell sorting by id from file
        // order.
        write("configs/datas/FishCollectModel.txt",
              R"([{"id": 2, "fileName": "wave"}, {"id": 1, "fileName": "ring"}])");
        // The coordinate 5000 lands on the full screen size, here 1000 by 500. The second path has
        // no points but still counts as a path.
        write("configs/fishpath.xml", "<Paths><p><q x='5000' y='5000'/></p><p/></Paths>");
        write("configs/ring.xml", "<Paths total_time='20'><l fish_id='1'/></Paths>");
        write("configs/wave.xml", "<Paths total_time='40'><l fish_id='2'/><l fish_id='3'/></Paths>");
    }
    void TearDown() override {
        JsonDataUtil::DestoryInstance();
        // An empty size means that none is set, so later loads use the Director's design size
        // again.
        JsonDataUtil::setScreenSize(eng::Size());
        DataFixture::TearDown();
    }
};

TEST_F(JsonDataUtilLoad, LoadsEveryTableOnceAndServesRoomOne) {
    JsonDataUtil* data = JsonDataUtil::getInstance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(JsonDataUtil::getInstance(), data);
    EXPECT_EQ(data->getBattery(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(data->getFishModel(), (std::vector<int32_t>{1001, 1002}));
    EXPECT_EQ(data->m_dailyLoginConfig.m_datas.size(), 1u);
    EXPECT_EQ(data->m_fishPathConfig.m_paths.size(), 2u);
    EXPECT_FLOAT_EQ(data->m_fishPathConfig.m_paths[0][0].x, 1000.0f);
    EXPECT_FLOAT_EQ(data->m_fishPathConfig.m_paths[0][0].y, 500.0f);

    const FishCollectConfig& formations = data->m_fishCollectConfig;
    ASSERT_EQ(formations.m_collects.size(), 2u);
    // Formations are stored by position in id order, starting at zero, while total times are keyed
    // by the id itself. Id 2 is therefore m_collects[1] but m_totalTimes.at(2).
    EXPECT_EQ(formations.m_collects[0].size(), 1u); // id 1, "ring"
    EXPECT_EQ(formations.m_collects[1].size(), 2u); // id 2, "wave"
    EXPECT_EQ(formations.m_totalTimes.at(1), 20);
    EXPECT_EQ(formations.m_totalTimes.at(2), 40);
}

TEST_F(JsonDataUtilLoad, PathsScaleToTheDirectorsDesignSizeUnlessOneIsSet) {
    JsonDataUtil::setScreenSize(eng::Size());
    eng::Director* director = eng::Director::getInstance();
    const eng::Size saved = director->getDesignResolutionSize();
    director->setDesignResolutionSize(960, 720);
    JsonDataUtil* data = JsonDataUtil::getInstance();
    // Points were scaled during the load, so the old size can go back now. Doing it before the
    // assertion keeps a failed load from leaving 960 by 720 behind for other tests.
    director->setDesignResolutionSize(saved.width, saved.height);
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->m_fishPathConfig.m_paths[0][0].x, 960.0f);
    EXPECT_FLOAT_EQ(data->m_fishPathConfig.m_paths[0][0].y, 720.0f);
}

TEST_F(JsonDataUtilLoad, WithoutRoomOneListsAreEmptyAndADefaultRoomIsAdded) {
    write("configs/datas/RoomModel.txt", R"([{"roomId": 2, "betterys": "1|2"}])");
    JsonDataUtil* data = JsonDataUtil::getInstance();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->getBattery().empty());
    EXPECT_TRUE(data->getFishModel().empty());
    // Room 2 comes from the file and room 1 is the added default, which makes two.
    EXPECT_EQ(data->m_roomModelConfig.m_datas.size(), 2u);
    EXPECT_EQ(data->m_roomModelConfig.m_datas.count(1), 1u);
}

TEST_F(JsonDataUtilLoad, AMissingFileFailsTheWholeLoadAndTheNextCallStartsAgain) {
    // These are spread over the tables, the paths and the formations. The file wave.xml is
    // required only because a FishCollectModel record names it.
    const char* required[] = {"configs/datas/BetteryModel.txt", "configs/datas/FishModel.txt",
                              "configs/fishpath.xml", "configs/wave.xml",
                              "configs/datas/DailyLoginModel.txt"};
    for (const char* file : required) {
        // The file is read inside a lambda so that the stream is closed before the file is
        // removed.
        const std::string saved = [&] {
            std::ifstream in(m_root + "/" + file);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }();
        remove(file);
        m_log.clear();
        EXPECT_EQ(JsonDataUtil::getInstance(), nullptr) << file;
        // A failed load must leave the shared pointer null; otherwise the next call would return a
        // half-filled instance and never retry.
        EXPECT_EQ(JsonDataUtil::m_JsonUtils, nullptr) << file;
        EXPECT_TRUE(logged(file)) << file;
        write(file, saved);
        EXPECT_NE(JsonDataUtil::getInstance(), nullptr) << file;
        // Without this the next round would get the loaded instance back and never notice the
        // removed file.
        JsonDataUtil::DestoryInstance();
    }
}

TEST_F(JsonDataUtilLoad, BrokenTableStillLoadsAsEmpty) {
    // The comma before the closing brace is a parse error, so even the record with id 1 is lost,
    // yet the load goes on.
    write("configs/datas/ShopModel.txt", "[{\"id\": 1,}]");
    JsonDataUtil* data = JsonDataUtil::getInstance();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->m_shopModelConfig.m_datas.empty());
    EXPECT_TRUE(logged("configs/datas/ShopModel.txt"));
}

} // namespace

namespace {

// The shipped data must load whole, with nothing skipped or ignored along the way.
TEST(JsonDataUtilShipped, TheBuildsConfigsLoadWithoutComplaint) {
    const std::string resources = std::string(REEFSHOT_BINARY_DIR) + "/Resources";
    if (!std::filesystem::exists(resources + "/configs/datas/FishModel.txt"))
        GTEST_SKIP() << "no configs in this build";
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // This test has no fixture, so it saves and restores the root by hand.
    const std::string oldRoot = files->getResourceRoot();
    files->setResourceRoot(resources);
    std::vector<std::string> lines;
    eng::setLogSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    JsonDataUtil::DestoryInstance();
    JsonDataUtil* data = JsonDataUtil::getInstance();
    // The sink refers to the local vector and must be gone before the test returns. It is removed
    // ahead of the assertion, which can leave early.
    eng::setLogSink(nullptr);
    files->setResourceRoot(oldRoot);
    ASSERT_NE(data, nullptr);
    // The message is built only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_FALSE(data->getBattery().empty());
    EXPECT_FALSE(data->getFishModel().empty());
    EXPECT_FALSE(data->m_fishPathConfig.m_paths.empty());
    EXPECT_EQ(data->m_fishCollectConfig.m_collects.size(), data->m_fishCollectModelConfig.m_datas.size());
    // Formation ids count from 1: with two formations, 1 and 2 pass while 0 and 3 fail.
    for (int32_t id : data->m_roomModelConfig.m_datas[1].fishCollectIds)
        EXPECT_TRUE(id >= 1 && id <= int32_t(data->m_fishCollectConfig.m_collects.size()))
            << "formation " << id;
    JsonDataUtil::DestoryInstance();
}

} // namespace
