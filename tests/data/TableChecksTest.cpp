/*
 * Tests the checks that run over the game's data tables once they are loaded. All tests but the
 * last write small tables into a throw-away resource root, load them through the JsonDataUtil
 * singleton and hand it to tablechecks::checkAll, which corrects values in place, logs complaints
 * and records in a DataCheckReport whether the round is refused. They then look at the corrected
 * data, the captured log and the report. The singleton outlives a test, so it is destroyed before
 * other files are loaded.
 */
#include "data/TableChecks.h"
#include "DataFixture.h"

#include <cmath>
#include <limits>

namespace {

// Width and height differ, so a check that mixed them up would show. Path points may lie up to one
// screen beyond each edge: x from -1000 to 2000, y from -500 to 1000.
const eng::Size kScreen(1000, 500);

// A small data set the round can run with; each test damages one part of it.
class TableChecks : public DataFixture {
protected:
    // The base SetUp comes first because write() needs the m_root it creates. An instance left by
    // another test is dropped before anything is loaded, so that test's data cannot be read here.
    void SetUp() override {
        DataFixture::SetUp();
        JsonDataUtil::DestoryInstance();
        JsonDataUtil::setScreenSize(kScreen);
        writeSoundData();
    }
    // Sound means that the round can run, not that nothing gets dropped: cannon 2 fires bullet
    // 10002, which has no record, and room 1 names fish 1999 and formation 7, which do not exist
    // either. The loops further down call this again to undo the damage of the case before.
    void writeSoundData() {
        write("configs/datas/BetteryModel.txt",
              R"([{"id": 1, "bulletId": 10001}, {"id": 2, "bulletId": 10002}])");
        write("configs/datas/BulletModel.txt", R"([{"id": 10001, "speed": 500, "rang": 30}])");
        write("configs/datas/CFishModel.txt", R"([{"id": 1001, "Number": 3, "rate": "5"}])");
        write(
            "configs/datas/FishModel.txt",
            R"([{"id": 1001, "speed": 80, "appearInterval": "4_6", "teamLimit": "3_5", "appearTeamInterval": "0_0"}])");
        write("configs/datas/RoomModel.txt",
              R"([{"roomId": 1, "betterys": "1|2", "fishId": "1001|1999", "fishCollectIds": "1|7"}])");
        write("configs/datas/FishCollectModel.txt",
              R"([{"id": 1, "fileName": "ring", "appearInterval": "1_2"}])");
        for (const char* t :
             {"FishGroupModel", "PlayerModel", "ShopModel", "DailyTaskModel", "DailyLoginModel"})
            write(std::string("configs/datas/") + t + ".txt", R"([{"id": 1, "speed": 60, "num": 3}])");
        write("configs/fishpath.xml", "<Paths><p><q x='100' y='100'/><q x='4000' y='2000'/></p></Paths>");
        write("configs/ring.xml", "<Paths total_time='20'><l fish_id='1001' numcount='4' speed='90'>"
                                  "<q x='0' y='0'/><q x='5000' y='5000'/></l></Paths>");
    }
    // Undoes SetUp in reverse: the instance goes while the resource root and the log capture still
    // stand, then the base class resets those and deletes the folder.
    void TearDown() override {
        JsonDataUtil::DestoryInstance();
        JsonDataUtil::setScreenSize(eng::Size());
        DataFixture::TearDown();
    }
    JsonDataUtil& load() {
        JsonDataUtil* data = JsonDataUtil::getInstance();
        EXPECT_NE(data, nullptr);
        return *data;
    }
    DataCheckReport report;
};

TEST_F(TableChecks, SoundDataPassesAndIdsThatLeadNowhereAreDroppedAndNamed) {
    JsonDataUtil& data = load();
    tablechecks::checkAll(data, kScreen, report);
    EXPECT_FALSE(report.refused());
    // Lists are trimmed, not rejected as a whole. betterys stays a string, so "1|2" has to be
    // written back as "1"; cannon 2 has a record of its own and is dropped only because of its
    // bullet.
    const RoomModel& room = data.m_roomModelConfig.m_datas[1];
    EXPECT_EQ(room.fishId, (std::vector<int32_t>{1001})) << "1999 has no fish records";
    EXPECT_EQ(room.fishCollectIds, (std::vector<int32_t>{1})) << "7 is not a formation";
    EXPECT_EQ(room.betterys, "1") << "cannon 2 fires a bullet that does not exist";
    EXPECT_TRUE(logged("configs/datas/RoomModel.txt: roomId 1: fishId: 1999"));
    EXPECT_TRUE(logged("configs/datas/RoomModel.txt: roomId 1: betterys: 2"));
}

TEST_F(TableChecks, ValuesThatWouldFloodTheRoundAreClampedAndLogged) {
    write("configs/datas/FishModel.txt",
          R"([{"id": 1001, "speed": 80, "appearInterval": "4_6", "teamLimit": "1000000000_1000000000",
               "appearTeamInterval": "0_0", "defeatProbability": 1e30}])");
    write("configs/datas/CFishModel.txt", R"([{"id": 1001, "Number": 1000000000, "rate": "99999999999"}])");
    write("configs/ring.xml", "<Paths total_time='20'><l fish_id='1001' numcount='1000000000' speed='90' "
                              "between_time='nan'><q x='0' y='0'/></l></Paths>");
    JsonDataUtil& data = load();
    tablechecks::checkAll(data, kScreen, report);
    EXPECT_FALSE(report.refused());

    const FishModel& fish = data.m_fishModelConfig.m_datas[1001];
    EXPECT_EQ(fish.teamLimit, IntPair(tablechecks::kMaxTeamSize, tablechecks::kMaxTeamSize));
    EXPECT_EQ(fish.defeatProbability, 1.5f);
    const CFishModel& look = data.m_cfishModelConfig.m_datas[1001];
    EXPECT_EQ(look.Number, tablechecks::kMaxCoinSprites);
    // rate is text, and 99999999999 does not fit in 32 bits; the result is still the plain limit,
    // again as text.
    EXPECT_EQ(look.rate, "100000");
    const CollectInfo& line = data.m_fishCollectConfig.m_collects[0].at(0).at(0);
    EXPECT_EQ(line.numcount, tablechecks::kMaxLineFish);
    EXPECT_EQ(line.between_time, 0.f);
    EXPECT_TRUE(logged("configs/datas/CFishModel.txt: id 1001: Number"));
    EXPECT_TRUE(logged("configs/ring.xml: line 0: numcount"));
}

// Zeros the design reads on purpose (speed 0, a fish every spawning tick, no shoals, a formation of
// no length) are kept as they are and raise no data-check line.
TEST_F(TableChecks, ZerosTheDesignReadsAreKept) {
    write(
        "configs/datas/FishModel.txt",
        R"([{"id": 1001, "speed": 0, "appearInterval": "0_0", "teamLimit": "3_5", "appearTeamInterval": "0_0"}])");
    write("configs/ring.xml", "<Paths total_time='0'><l fish_id='1001' numcount='4' speed='0'>"
                              "<q x='0' y='0'/><q x='100' y='100'/></l></Paths>");
    JsonDataUtil& data = load();
    tablechecks::checkAll(data, kScreen, report);
    EXPECT_FALSE(report.refused());
    const FishModel& fish = data.m_fishModelConfig.m_datas[1001];
    EXPECT_EQ(fish.speed, 0.f);
    EXPECT_EQ(fish.appearInterval, IntPair(0, 0));
    EXPECT_EQ(fish.appearTeamInterval, IntPair(0, 0));
    EXPECT_EQ(data.m_fishCollectConfig.m_collects[0].at(0).at(0).speed, 0.f);
    EXPECT_EQ(data.m_fishCollectConfig.m_totalTimes[1], 0);
    // Log lines put the field name after a colon and a space, as in "id 1001: Number", so ":
    // speed" finds a complaint about that field and not the word somewhere else.
    for (const char* field : {"speed", "appearInterval", "total_time"})
        EXPECT_FALSE(logged(std::string(": ") + field)) << field;
}

TEST_F(TableChecks, PathPointsBecomeFiniteAndNearTheScreen) {
    write("configs/fishpath.xml",
          "<Paths><p><q x='nan' y='1e308'/><q x='-1e308' y='inf'/><q x='2500' y='-1'/></p></Paths>");
    JsonDataUtil& data = load();
    tablechecks::checkAll(data, kScreen, report);
    const auto& points = data.m_fishPathConfig.m_paths.at(0);
    ASSERT_EQ(points.size(), 3u);
    for (const auto& [index, p] : points) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << index;
        EXPECT_TRUE(p.x >= -kScreen.width && p.x <= 2 * kScreen.width) << index;
        EXPECT_TRUE(p.y >= -kScreen.height && p.y <= 2 * kScreen.height) << index;
    }
    // The file's 2500 reads as 500 on this 1000-wide screen, so the limits above hold for
    // converted screen coordinates, not for the numbers in the XML.
    EXPECT_FLOAT_EQ(points.at(2).x, 500.f) << "a sound point is left as it is";
    EXPECT_TRUE(logged("configs/fishpath.xml: path 0 point 0: x: nan"));
}

TEST_F(TableChecks, DataTheRoundCannotRunWithoutRefusesItNamingTheFile) {
    struct Case {
        const char* what;
        const char* file;
        const char* contents;
    };
    // Some contents are valid JSON and fail on their meaning: "2|9" leaves room 1 without a
    // cannon, as 2 has no bullet record and 9 is no cannon at all.
    const Case cases[] = {
        {"table not JSON", "configs/datas/FishModel.txt", "[{\"id\": 1001,"},
        {"table root not an array", "configs/datas/BulletModel.txt", "{\"id\": 10001}"},
        {"table empty", "configs/datas/CFishModel.txt", "[]"},
        {"no room 1", "configs/datas/RoomModel.txt", R"([{"roomId": 2, "betterys": "1"}])"},
        {"no usable cannon", "configs/datas/RoomModel.txt", R"([{"roomId": 1, "betterys": "2|9"}])"},
        {"no paths", "configs/fishpath.xml", "<Paths/>"},
    };
    for (const Case& c : cases) {
        // Restores the file the previous case damaged, so that refusedFile() can only point at
        // this one. The report is new for each case for the same reason.
        writeSoundData();
        write(c.file, c.contents);
        DataCheckReport fresh;
        tablechecks::checkAll(load(), kScreen, fresh);
        EXPECT_TRUE(fresh.refused()) << c.what;
        EXPECT_EQ(fresh.refusedFile(), c.file) << c.what;
        JsonDataUtil::DestoryInstance();
    }
}

// Tables the round can do without load empty when broken: the round goes on, the log names them.
TEST_F(TableChecks, ABrokenTableTheRoundCanDoWithoutLoadsEmptyAndIsNamed) {
    const char* const files[] = {"configs/datas/FishGroupModel.txt", "configs/datas/ShopModel.txt",
                                 "configs/datas/DailyTaskModel.txt", "configs/datas/DailyLoginModel.txt",
                                 "configs/datas/FishCollectModel.txt"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        m_log.clear();
        writeSoundData();
        // The hex escape ends at g, which is no hex digit, so the file begins with the byte 1.
        // When FishCollectModel is the broken table, room 1 names formations that no longer exist,
        // and even that does not refuse the round.
        write(file, "\x01garbage{[");
        DataCheckReport fresh;
        tablechecks::checkAll(load(), kScreen, fresh);
        EXPECT_FALSE(fresh.refused());
        EXPECT_TRUE(logged(std::string("data check: ") + file + ": not a readable JSON array"));
        JsonDataUtil::DestoryInstance();
    }
}

TEST(DataCheckReport, ClampsNaNAndInfinityIntoRangeAndLeavesSoundValues) {
    DataCheckReport report;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {{nan, 1.f}, {inf, 10.f}, {-inf, 1.f},
                                             {0.f, 1.f}, {5.f, 5.f},  {10.f, 10.f}};
    for (const auto& [in, out] : cases) {
        // clamp() changes its argument, so it gets a copy. Both limits belong to the range: 10
        // stays, 0 becomes 1. NaN goes to the lower limit, and since NaN equals nothing, the
        // comparison proves it was replaced. NaN, both infinities and 0 make the four problems
        // counted below.
        float v = in;
        report.clamp("f", "r", "x", v, 1.f, 10.f);
        EXPECT_EQ(v, out) << in;
    }
    EXPECT_EQ(report.problemCount(), 4u);
    EXPECT_FALSE(report.refused());
}

} // namespace
