// Checks the authored data files for the faults that would break a round: unparsable tables,
// dangling ids, formations that do not load, texts the screens ask for but the file lacks,
// paths on which fish would pop up mid-screen or never leave.

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include <pugixml.hpp>

#include "ContentFiles.h"

using namespace content;

namespace {

// Names are relative to the folder loadTable reads from. Listing a table here is enough to give it
// the parse, key and duplicate checks.
const char* const kTables[] = {"BetteryModel.txt",     "BulletModel.txt",    "CFishModel.txt",
                               "FishCollectModel.txt", "RoomModel.txt",      "FishGroupModel.txt",
                               "PlayerModel.txt",      "FishModel.txt",      "ShopModel.txt",
                               "DailyTaskModel.txt",   "DailyLoginModel.txt"};

// The row points into doc, so the two are kept together and share one lifetime.
struct Room {
    rapidjson::Document doc;
    const rapidjson::Value* row = nullptr;
};

// Returns void because the ASSERT macros leave the function with a plain return; the result goes
// out through the parameter instead.
void loadRoom1(Room& room) {
    ASSERT_TRUE(loadTable("RoomModel.txt", room.doc));
    auto rows = rowsById(room.doc, "roomId");
    ASSERT_TRUE(rows.count(1)) << "room 1 drives every round";
    room.row = rows[1];
}

// A point exactly on an edge counts as on screen, so a path that ends at x = 0 has not left.
bool outsideScreen(const Point& p) { return p.x < 0 || p.x > kDesignWidth || p.y < 0 || p.y > kDesignHeight; }

// A fish is removed the second frame it spends beyond one sprite size off screen, so it must
// start closer to the edge than the slimmest fish is wide.
constexpr double kStartMargin = 24.0;

// Accepts a point off screen by at most 24 units sideways and 48 up or down. With y = 300, x = -20
// passes and x = -30 fails; a point beyond a corner has to meet both limits.
bool startsJustOffScreen(const Point& p) {
    bool offX = p.x < 0 || p.x > kDesignWidth;
    bool offY = p.y < 0 || p.y > kDesignHeight;
    // For a coordinate within the screen this distance comes out zero or negative; the offX and
    // offY tests below keep it from being used.
    double dx = p.x < 0 ? -p.x : p.x - kDesignWidth;
    double dy = p.y < 0 ? -p.y : p.y - kDesignHeight;
    if (offX && dx > kStartMargin)
        return false;
    if (offY && dy > 2 * kStartMargin)
        return false;
    return offX || offY;
}

} // namespace

TEST(ContentTables, EveryTableParsesAsAnArrayOfRecordsWithKeys) {
    for (const char* name : kTables) {
        rapidjson::Document doc;
        ASSERT_TRUE(loadTable(name, doc)) << name;
        const char* key = std::strcmp(name, "RoomModel.txt") == 0 ? "roomId" : "id";
        std::set<int> seen;
        // Walks the raw array instead of using rowsById, which would skip rows without a key and
        // merge duplicates, hiding the very faults looked for here.
        for (const auto& row : doc.GetArray()) {
            ASSERT_TRUE(row.IsObject()) << name;
            ASSERT_TRUE(row.HasMember(key) && row[key].IsInt()) << name << " has a row without " << key;
            EXPECT_TRUE(seen.insert(row[key].GetInt()).second)
                << name << ": id " << row[key].GetInt() << " twice (rows would merge)";
        }
        // An empty array parses well and never enters the loop above, so it has to be caught
        // separately.
        EXPECT_FALSE(seen.empty()) << name;
    }
}

// Follows the references outward from the room row: fish rule to look to animation, cannon to
// bullet, and formation id to its record. Each id is looked up before its row is read.
TEST(ContentTables, Room1ReferencesOnlyExistingRecords) {
    Room room;
    loadRoom1(room);
    rapidjson::Document fishRules, fishLooks, batteries, bullets, collects;
    ASSERT_TRUE(loadTable("FishModel.txt", fishRules));
    ASSERT_TRUE(loadTable("CFishModel.txt", fishLooks));
    ASSERT_TRUE(loadTable("BetteryModel.txt", batteries));
    ASSERT_TRUE(loadTable("BulletModel.txt", bullets));
    ASSERT_TRUE(loadTable("FishCollectModel.txt", collects));
    auto rules = rowsById(fishRules), looks = rowsById(fishLooks);
    auto cannons = rowsById(batteries), shots = rowsById(bullets), forms = rowsById(collects);

    std::set<int> animations;
    for (int id : splitList(strField(*room.row, "fishId"))) {
        // The count check has to come before rules[id]: indexing a map with an unknown id would
        // insert a null pointer, which the next lines would dereference.
        ASSERT_TRUE(rules.count(id)) << "fish rule " << id;
        // Spawners create the kind named by the rule's reslId; its look names the animation.
        int kind = intField(*rules[id], "reslId");
        ASSERT_TRUE(looks.count(kind)) << "fish look " << kind;
        int animation = intField(*looks[kind], "reslId");
        // A look without a reslId reads as 0 and fails here too.
        EXPECT_GE(animation, 1000) << kind;
        EXPECT_LE(animation, 1020) << kind;
        animations.insert(animation);
        EXPECT_GT(numField(*rules[id], "speed"), 0) << id;
    }
    // The range 1000 to 1020 holds 21 numbers, so 21 distinct animations within it mean that none
    // is left out. Several fish rules may share one animation, which is why a set is counted and
    // not the ids.
    EXPECT_EQ(animations.size(), 21u) << "room 1 shows every fish that has art";

    std::vector<int> cannonIds = splitList(strField(*room.row, "betterys"));
    ASSERT_GE(cannonIds.size(), 2u) << "the cannon layer starts on the second entry";
    for (int id : cannonIds) {
        ASSERT_TRUE(cannons.count(id)) << "battery " << id;
        int bullet = intField(*cannons[id], "bulletId");
        EXPECT_GE(bullet, 10000) << "bullet groups are five-digit numbers";
        EXPECT_LE(bullet, 99999);
        ASSERT_TRUE(shots.count(bullet)) << "bullet " << bullet;
        // The field readers give 0 or an empty string for a missing field, so these four checks
        // catch absent fields as well as bad values.
        EXPECT_GT(numField(*shots[bullet], "speed"), 0);
        EXPECT_GT(numField(*shots[bullet], "rang"), 0);
        EXPECT_FALSE(strField(*shots[bullet], "reslId").empty());
        EXPECT_FALSE(strField(*shots[bullet], "netId").empty());
    }

    std::vector<int> formationIds = splitList(strField(*room.row, "fishCollectIds"));
    // Going through a set counts distinct formations; repeating an id in the list does not help to
    // reach six.
    EXPECT_GE(std::set<int>(formationIds.begin(), formationIds.end()).size(), 6u);
    for (int id : formationIds)
        EXPECT_TRUE(forms.count(id)) << "formation " << id;
    // Formations are walked 1..N, so their ids must have no gaps.
    int expected = 1;
    // The map runs in ascending id order, so a plain counter finds gaps: ids 1, 2, 4 fail at 4,
    // where 3 is expected.
    for (const auto& entry : forms)
        EXPECT_EQ(entry.first, expected++);
}

TEST(ContentTables, HudFiguresMatchTheTexts) {
    Room room;
    loadRoom1(room);
    std::map<std::string, std::string> texts;
    ASSERT_TRUE(loadTexts("lab.property", texts));
    // The freeze and subsidy dialogs print a fixed 2000; the charge must be the same.
    EXPECT_EQ(intField(*room.row, "screen"), 2000);
    EXPECT_GT(intField(*room.row, "rate"), 0);
    // Looks for the digits of the duration anywhere in the text. If the key is missing, indexing
    // texts yields an empty string, in which nothing is found, so that fails as well.
    EXPECT_NE(texts["forzen_head"].find(std::to_string(intField(*room.row, "seconds"))), std::string::npos)
        << "freeze text and freeze duration disagree";
    EXPECT_NE(texts["passion_head"].find(std::to_string(intField(*room.row, "passionseconds"))),
              std::string::npos)
        << "frenzy text and frenzy duration disagree";
}

// Every coin pack the game can sell, the shop button's and the shop table's: a bigger pack never
// gives fewer coins per yuan, and the exit layer's Super Gift (record 3) beats the small packs.
TEST(ContentTables, CoinPacksNeverGetWorseValueAsTheyGrow) {
    std::string text;
    // This file holds an object, not an array of rows, so loadTable would refuse it and it is
    // parsed by hand.
    ASSERT_TRUE(readFile(configPath("products.json"), text));
    rapidjson::Document products, shop;
    products.Parse(text.c_str());
    ASSERT_TRUE(products.IsObject() && products.HasMember("coinPack"));
    ASSERT_TRUE(loadTable("ShopModel.txt", shop));

    // Both sources are brought to the same units, whole yuan and single coins, so that their rates
    // can be compared.
    struct Pack {
        std::string name;
        int price, coins;
    };
    std::vector<Pack> packs;
    const rapidjson::Value& button = products["coinPack"];
    packs.push_back({"shop button", intField(button, "price"), intField(button, "coins")});
    // A record with rmb 600 and gold "12" becomes 6 yuan for 120000 coins. The division drops the
    // remainder, so an rmb below 100 becomes price 0 and fails the check below.
    for (const auto& row : rowsById(shop))
        packs.push_back({"shop record " + std::to_string(row.first), intField(*row.second, "rmb") / 100,
                         std::atoi(strField(*row.second, "gold").c_str()) * 10000});
    for (const Pack& p : packs) {
        EXPECT_GT(p.price, 0) << p.name;
        EXPECT_GT(p.coins, 0) << p.name;
    }
    // With the packs in price order, comparing neighbours is enough: if no step lowers the rate,
    // no larger pack is worse than any smaller one. After 6 yuan for 60000 coins, a 30 yuan pack
    // must hold at least 300000.
    std::sort(packs.begin(), packs.end(), [](const Pack& a, const Pack& b) { return a.price < b.price; });
    for (size_t i = 1; i < packs.size(); ++i)
        EXPECT_GE(static_cast<double>(packs[i].coins) / packs[i].price,
                  static_cast<double>(packs[i - 1].coins) / packs[i - 1].price)
            << packs[i].name << " is worse value than the smaller " << packs[i - 1].name;

    auto rows = rowsById(shop);
    ASSERT_TRUE(rows.count(3));
    const double gift =
        std::atoi(strField(*rows[3], "gold").c_str()) * 10000.0 / (intField(*rows[3], "rmb") / 100);
    const double buttonRate = static_cast<double>(intField(button, "coins")) / intField(button, "price");
    // If the button gives 10000 coins per yuan, the gift has to give at least 20000.
    EXPECT_GE(gift, 2 * buttonRate) << "the Super Gift is no bargain next to the shop button";
}

TEST(ContentTables, MetaGameTablesCoverTheirKeys) {
    rapidjson::Document tasks, logins, shop, levels, fishRules;
    ASSERT_TRUE(loadTable("DailyTaskModel.txt", tasks));
    ASSERT_TRUE(loadTable("DailyLoginModel.txt", logins));
    ASSERT_TRUE(loadTable("ShopModel.txt", shop));
    ASSERT_TRUE(loadTable("PlayerModel.txt", levels));
    ASSERT_TRUE(loadTable("FishModel.txt", fishRules));
    auto taskRows = rowsById(tasks), loginRows = rowsById(logins), shopRows = rowsById(shop);
    auto levelRows = rowsById(levels), rules = rowsById(fishRules);

    for (int t = 1; t <= 4; ++t) {
        ASSERT_TRUE(taskRows.count(t)) << "daily task " << t;
        // The task's fishId is looked up among the rules of FishModel, not among the looks of
        // CFishModel.
        EXPECT_TRUE(rules.count(intField(*taskRows[t], "fishId")))
            << "task " << t << " names an unknown fish";
        EXPECT_GT(intField(*taskRows[t], "num"), 0);
        EXPECT_GT(intField(*taskRows[t], "golden"), 0);
    }
    // Login box k shows and pays record k.
    for (int k = 0; k <= 6; ++k) {
        ASSERT_TRUE(loginRows.count(k)) << "login day record " << k;
        EXPECT_GT(intField(*loginRows[k], "gold"), 0);
    }
    ASSERT_TRUE(shopRows.count(3)) << "the exit layer sells shop record 3";
    // Prices are divided by 100 as whole numbers, so anything lower would come out as a price of
    // 0.
    EXPECT_GE(intField(*shopRows[3], "rmb"), 100);
    // The gold is stored as text here, while the login table holds it as a number. A numeric value
    // in this field would read as an empty string, then as 0, and fail.
    EXPECT_GT(std::atoi(strField(*shopRows[3], "gold").c_str()), 0);

    // Levels 1..N without gaps; each needs more experience than the last and names a title.
    int expected = 1, lastNeed = 0;
    for (const auto& entry : levelRows) {
        EXPECT_EQ(entry.first, expected++);
        // The experience needed is kept in the field called "speed". The cast drops fractions, so
        // 10.2 followed by 10.9 counts as no increase.
        int need = static_cast<int>(numField(*entry.second, "speed"));
        EXPECT_GT(need, lastNeed) << "level " << entry.first;
        lastNeed = need;
        EXPECT_FALSE(strField(*entry.second, "name").empty());
    }
}

TEST(ContentXml, GameBasicHoldsTheShootingConstants) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(configPath("gameBasic.xml").c_str()));
    std::map<std::string, double> values;
    // Text that is not a number becomes 0, and so does a key that is absent when it is indexed
    // below; either way the checks fail.
    for (pugi::xml_node n : doc.child("Datas").children())
        values[n.attribute("key").as_string()] = std::strtod(n.text().get(), nullptr);
    EXPECT_GT(values["BULLET_COLD_CD"], 0.0);
    EXPECT_GE(values["BULLET_MAX_AMOUT"], 1.0) << "at 0 the player could never shoot";
}

// Works on the points left after thinning, so the first and last points tested here may differ
// from those in the file. Changing the number of points in one path can shift which points are
// kept in the paths after it.
TEST(ContentXml, FreePathsEnterFromOffScreenAndLeave) {
    std::vector<Path> paths;
    ASSERT_TRUE(loadFreePaths(paths));
    EXPECT_GE(paths.size(), 40u);
    for (size_t i = 0; i < paths.size(); ++i) {
        const Path& p = paths[i];
        // Has to be fatal, because front() and back() below must not be called on an empty path.
        ASSERT_GE(p.size(), 3u) << "path " << i;
        EXPECT_TRUE(startsJustOffScreen(p.front()))
            << "path " << i << " starts at " << p.front().x << "," << p.front().y;
        // The fish keeps its last heading after the final corner; a last point off screen makes that
        // heading lead out for good (the screen is convex).
        EXPECT_TRUE(outsideScreen(p.back())) << "path " << i;
        for (size_t k = 1; k < p.size(); ++k) {
            double seg = std::hypot(p[k].x - p[k - 1].x, p[k].y - p[k - 1].y);
            EXPECT_GT(seg, 40.0) << "path " << i << " segment " << k << " too short for a smooth corner";
        }
        double len = pathLength(p);
        // Long enough segments do not make a long path: three points 50 apart pass the check above
        // but add up to only 100.
        EXPECT_GT(len, 600.0) << "path " << i;
    }
}

TEST(ContentXml, EveryFormationFileLoadsWithFishOfTheRoom) {
    rapidjson::Document collects, fishRules;
    ASSERT_TRUE(loadTable("FishCollectModel.txt", collects));
    ASSERT_TRUE(loadTable("FishModel.txt", fishRules));
    auto rules = rowsById(fishRules);
    // Covers all formations in the table, not just those the room lists, and their fish are
    // checked against the whole of FishModel.
    for (const auto& entry : rowsById(collects)) {
        std::string name = strField(*entry.second, "fileName");
        ASSERT_FALSE(name.empty()) << "formation " << entry.first;
        EXPECT_LE(name.size(), 51u) << "formation file names are built in a 64-byte buffer";
        // A fresh object for each file, since loadFormation appends its lines and would otherwise
        // mix them with those of the previous formation.
        Formation f;
        ASSERT_TRUE(loadFormation(name, f)) << name;
        // A missing total_time attribute reads as 0 and fails here.
        EXPECT_GT(f.totalTime, 0) << name;
        ASSERT_FALSE(f.lines.empty()) << name;
        for (const FormationLine& line : f.lines) {
            EXPECT_TRUE(rules.count(line.fishId)) << name << " uses unknown fish " << line.fishId;
            EXPECT_GT(line.count, 0) << name;
            EXPECT_GT(line.speed, 0) << name;
            // Fatal for the same reason as with the free paths: the next two checks need a first
            // and a last point.
            ASSERT_GE(line.points.size(), 3u) << name;
            EXPECT_TRUE(startsJustOffScreen(line.points.front())) << name << " fish " << line.fishId;
            EXPECT_TRUE(outsideScreen(line.points.back())) << name;
            // Fish still pending when the wave ends would wait for the next wave: all must be out
            // well before the wave's end.
            double lastCreated = line.startTime + (line.count - 1) * line.betweenTime;
            // Five fish starting at 2 s and 1.5 s apart put the last one at 2 + 4 x 1.5 = 8 s, so
            // the wave has to last longer than 11 s.
            EXPECT_LT(lastCreated + 3.0, f.totalTime) << name << " fish " << line.fishId;
        }
    }
}

TEST(ContentTexts, EveryKeyTheScreensUseHasAText) {
    std::map<std::string, std::string> texts;
    ASSERT_TRUE(loadTexts("lab.property", texts));
    // The keys must match the text file letter for letter, unusual spellings included; changing a
    // spelling here alone makes the lookup fail.
    const char* const keys[] = {"AssuranceString",   "Confirm",
                                "FishCollectString", "ForzenString",
                                "Freeget",           "GiftString",
                                "PassionString",     "ScreenString",
                                "SuperGiftBag",      "SuperLightContent",
                                "assurance_end",     "assurance_head",
                                "assurance_middle",  "charge_energy",
                                "click_confirm",     "coin",
                                "congratu",          "diyitian",
                                "diertian",          "disantian",
                                "disitian",          "diwutian",
                                "diliutian",         "diqitian",
                                "exit_game",         "fishcollect_end",
                                "fishcollect_head",  "forzen_head",
                                "forzen_middle",     "get",
                                "login_award",       "passion_end",
                                "passion_head",      "passion_model",
                                "phone_acount",      "screengun_end",
                                "screengun_head",    "superlight_head",
                                "taskgift_end",      "taskgift_head",
                                "taskgift_middle"};
    for (const char* key : keys) {
        // Uses find rather than indexing, which would add the missing key with an empty text and
        // blur the difference between absent and empty. The fatal check guards the use of the
        // iterator below, so a run stops at the first absent key.
        auto it = texts.find(key);
        ASSERT_NE(it, texts.end()) << key;
        EXPECT_FALSE(it->second.empty()) << key;
    }
}
