/*
 * Feeds small JSON texts to the table loaders and checks the records that come out, then checks
 * the random picks made from such records. The first tests hand text straight to initWithData, so
 * no file is involved. Those on DataTableFile go through init() and the temporary resource root,
 * where the captured log shows which file and element a complaint names. Two outcomes are kept
 * apart throughout: a missing or empty file makes init() fail, while unusable content succeeds
 * with whatever records could be kept.
 */
#include "data/DataTables.h"
#include "DataFixture.h"
#include "data/TextUtils.h"

#include <cstring>

namespace {

// A failed load is reported with EXPECT because ASSERT returns without a value and cannot be used
// in a function that returns a table.
template <class Table> Table loadFrom(const std::string& json) {
    Table table;
    EXPECT_TRUE(table.initWithData(json.data(), json.size(), "test.txt"));
    return table;
}

TEST(DataTable, DuplicateIdsMergeLaterKeysWinningAbsentKeysKept) {
    auto table = loadFrom<FishModelConfig>(R"([
        {"id": 1001, "name": "clown", "exp": 3, "rate": "2_5", "speed": 40},
        {"id": 1002, "name": "tuna"},
        {"id": 1001, "exp": 9, "rate": "7"}
    ])");
    // Three rows give two records, as the second 1001 row is laid over the first: exp goes from 3
    // to 9, while name and speed, absent from the later row, stay.
    ASSERT_EQ(table.m_datas.size(), 2u);
    const FishModel& fish = table.m_datas[1001];
    EXPECT_EQ(fish.name, "clown");
    EXPECT_EQ(fish.exp, 9);
    EXPECT_FLOAT_EQ(fish.speed, 40.0f);
    // A pair with one piece overwrites only its first half.
    EXPECT_EQ(fish.rate, IntPair(7, 5));
}

TEST(DataTable, LaterListReplacesTheWholeEarlierList) {
    auto rooms = loadFrom<RoomModelConfig>(R"([
        {"roomId": 1, "fishId": "1001|1002|1003", "fishCollectIds": "1|2"},
        {"roomId": 1, "fishId": "1004"},
        {"roomId": 2, "betterys": ""}
    ])");
    // Lists are replaced and not appended to, so 1004 stands alone. The second row has no
    // fishCollectIds key, which leaves 1 and 2 in place.
    EXPECT_EQ(rooms.m_datas[1].fishId, (std::vector<int32_t>{1004}));
    EXPECT_EQ(rooms.m_datas[1].fishCollectIds, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(rooms.m_datas[2].fishCollectIds.empty());
}

TEST(DataTable, NewRecordWithSingleNumberPairHasSecondZero) {
    auto fish = loadFrom<FishModelConfig>(R"([{"id": 5, "teamLimit": "7", "appearInterval": ""}])");
    // "7" fills only the first half, and the second keeps the zero of a new record. An empty
    // string leaves both halves at zero.
    EXPECT_EQ(fish.m_datas[5].teamLimit, IntPair(7, 0));
    EXPECT_EQ(fish.m_datas[5].appearInterval, IntPair(0, 0));
}

TEST(DataTable, EveryValueKindIsRead) {
    auto shop = loadFrom<ShopModelConfig>(
        R"([{"id": 3, "min": "m", "type": 2, "rmb": 600, "gold": "12", "chargecode": 30000812345601, "code": "c"}])");
    // This value is far above the 32-bit limit of 4294967295, so the field and its reading must
    // both be 64 bits wide.
    EXPECT_EQ(shop.m_datas[3].chargecode, 30000812345601LL);
    EXPECT_EQ(shop.m_datas[3].rmb, 600);
    EXPECT_EQ(shop.m_datas[3].gold, "12");

    auto collect = loadFrom<FishCollectModelConfig>(
        R"([{"id": 1, "fileName": "wave", "fishstaytime": 12.9, "startOffsetX": 1.5, "appearInterval": "30_60"},
            {"id": 2, "fishstaytime": -3.7}])");
    // Fractions are cut toward zero: 12.9 gives 12, and -3.7 gives -3 where rounding down would
    // give -4.
    EXPECT_EQ(collect.m_datas[1].fishstaytime, 12);
    EXPECT_EQ(collect.m_datas[2].fishstaytime, -3);
    EXPECT_FLOAT_EQ(collect.m_datas[1].startOffsetX, 1.5f);
    EXPECT_EQ(collect.m_datas[1].appearInterval, IntPair(30, 60));

    auto look = loadFrom<CFishModelConfig>(R"([{"id": 1, "explosion": 2.5, "rate": "40", "Number": 4}])");
    EXPECT_DOUBLE_EQ(look.m_datas[1].explosion, 2.5);
    EXPECT_EQ(look.m_datas[1].rate, "40");
}

class DataTableFile : public DataFixture {};

TEST_F(DataTableFile, MissingOrEmptyFileFailsBadContentGivesEmptyTable) {
    BatteryModelConfig missing;
    EXPECT_FALSE(missing.init());
    EXPECT_TRUE(logged("configs/datas/BetteryModel.txt"));

    write("configs/datas/BetteryModel.txt", "");
    EXPECT_FALSE(BatteryModelConfig().init());

    // Only "[]" is a proper empty table and needs no complaint. The others have a root that is not
    // an array or do not parse. In the trailing comma and unclosed cases the good record with id 1
    // is lost too, since a parse error empties the whole table.
    const char* emptyTables[] = {"[]",          "{\"id\": 1}",  "[{\"id\": 1},]",
                                 "// note\n[]", "[{\"id\": 1}", "\"x\""};
    for (const char* text : emptyTables) {
        write("configs/datas/BetteryModel.txt", text);
        // Clearing the log keeps a complaint from the previous text from satisfying the check for
        // this one.
        m_log.clear();
        BatteryModelConfig table;
        EXPECT_TRUE(table.init()) << text;
        EXPECT_TRUE(table.m_datas.empty()) << text;
        if (std::strcmp(text, "[]") != 0) {
            EXPECT_TRUE(logged("configs/datas/BetteryModel.txt")) << text;
        }
    }
}

TEST_F(DataTableFile, BadElementsAreSkippedAndNamed) {
    write("configs/datas/BulletModel.txt", R"([
        3, "text", [1], null,
        {"reslId": "no id"},
        {"id": "7"},
        {"id": 2.5},
        {"id": 4, "speed": "fast", "rang": 60, "netId": 12},
        {"id": 5, "speed": 300, "reslId": "bullet_5"}
    ])");
    BulletModelConfig table;
    ASSERT_TRUE(table.init());
    // Only ids 4 and 5 survive. A string "7" and a fractional 2.5 do not count as integer ids.
    ASSERT_EQ(table.m_datas.size(), 2u);
    // A value of the wrong kind costs only its own field: speed and netId stay at their defaults
    // while rang is still read.
    EXPECT_FLOAT_EQ(table.m_datas[4].speed, 0.0f);
    EXPECT_FLOAT_EQ(table.m_datas[4].rang, 60.0f);
    EXPECT_EQ(table.m_datas[4].netId, "");
    EXPECT_EQ(table.m_datas[5].reslId, "bullet_5");
    // Elements are numbered from zero with the skipped ones counted, so the row with id 4 is
    // element 7.
    EXPECT_TRUE(logged("configs/datas/BulletModel.txt: element 0 is not an object"));
    EXPECT_TRUE(logged("element 4 has no integer \"id\""));
    EXPECT_TRUE(logged("element 7 (id 4) has values of the wrong kind"));
}

TEST(FishModelRandom, TeamTimeIsNeverWhenFirstDrawIsNotPositive) {
    srand48(7);
    FishModel fish;
    fish.appearTeamInterval = {0, 0};
    EXPECT_EQ(fish.randomTeamCreateTime(), 100000000);
    fish.appearTeamInterval = {-5, -1};
    EXPECT_EQ(fish.randomTeamCreateTime(), 100000000);
    fish.appearTeamInterval = {3, 3};
    EXPECT_EQ(fish.randomTeamCreateTime(), 3);

    // With bounds 0..1 the second draw is independent: a 0 can follow a positive first draw.
    fish.appearTeamInterval = {0, 1};
    // A first draw of 0 gives the never value; a first draw of 1 leads to a second draw that may
    // be 0 or 1. If the first draw were returned directly, zero would stay at 0. The sum of 2000
    // proves that no fourth result occurs.
    int never = 0, zero = 0, one = 0;
    for (int i = 0; i < 2000; ++i) {
        const int32_t t = fish.randomTeamCreateTime();
        never += t == 100000000;
        zero += t == 0;
        one += t == 1;
    }
    EXPECT_GT(never, 0);
    EXPECT_GT(zero, 0);
    EXPECT_GT(one, 0);
    EXPECT_EQ(never + zero + one, 2000);

    // Bounds given in reverse order are accepted, and the float result is still a whole number
    // from 2 to 4.
    fish.appearInterval = {4, 2};
    const float t = fish.randomCreateTime();
    EXPECT_TRUE(t == 2.0f || t == 3.0f || t == 4.0f);
}

TEST(RoomModelPick, FormationComesFromTheListAndEmptyListChoosesNone) {
    RoomModel room;
    // Zero stands for no formation, so a room without a list needs no special handling before the
    // call.
    EXPECT_EQ(room.getFishCollectID(), 0);
    room.fishCollectIds = {4, 9};
    for (int i = 0; i < 50; ++i) {
        const int32_t id = room.getFishCollectID();
        EXPECT_TRUE(id == 4 || id == 9);
    }
}

} // namespace
