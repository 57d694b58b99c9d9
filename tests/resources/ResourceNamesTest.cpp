// Checks the generated resource tree against every file and sprite-frame name the game asks for.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kRoot = std::string(REEFSHOT_BINARY_DIR) + "/Resources";

// Gives back an empty string when the file is missing, with no error, so callers have to treat
// empty text as absent. Binary mode keeps the bytes unchanged, which the image signature check
// relies on.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One file stands for the whole tree: without it each test here is skipped, not failed.
bool treeGenerated() { return fs::exists(kRoot + "/animation/fishshapedef.plist"); }

// A macro and not a function because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave only the helper and the test would run on.
#define REQUIRE_TREE()                                                                                       \
    if (!treeGenerated())                                                                                    \
    GTEST_SKIP() << "no generated resources in " << kRoot << "; build the target reefshot_resources first"

// The game looks images up under "image", then "image/game", then the resource root; the file
// found must really be a PNG or JPEG, as its name says.
bool imageExists(const std::string& name) {
    // The first directory holding the name decides. A bad file under image/ fails the check even
    // if a good copy lies in image/game/.
    for (const char* dir : {"/image/", "/image/game/", "/"}) {
        std::string path = kRoot + dir + name;
        if (!fs::exists(path))
            continue;
        std::string head = readFile(path).substr(0, 8);
        // The length test keeps size() - 4 from wrapping below zero for short names. Names without
        // .jpg must carry the eight-byte PNG signature; a .jpg needs only its first three bytes to
        // match.
        bool jpg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        return jpg ? head.compare(0, 3, "\xFF\xD8\xFF") == 0 : head == "\x89PNG\r\n\x1a\n";
    }
    return false;
}

// What the tests need from one sprite sheet plist. `names` keeps repeats in file order, while
// `rects` keeps the last rectangle for a repeated name. Width and height stay 0 if the size is
// missing or malformed, which the bounds test then reports.
struct Sheet {
    std::string path;
    std::vector<std::string> names;
    std::map<std::string, std::vector<double>> rects;
    double width = 0, height = 0;
    std::string texture;
};

// Pulls the numbers out of plist text and ignores braces and commas: "{{2,3},{40,50}}" gives 2, 3,
// 40, 50. The regex has its own variable since the iterator only points to it.
std::vector<double> numbers(const std::string& s) {
    std::vector<double> out;
    std::regex num(R"(-?[0-9]+(\.[0-9]+)?)");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), num); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod(it->str()));
    return out;
}

Sheet readSheet(const std::string& path) {
    Sheet sheet;
    sheet.path = path;
    std::string text = readFile(path);
    // Regular expressions stand in for an XML parser, so the layout matters: a frame is found only
    // when `frame` is the first key in its dict.
    std::regex frame(R"(<key>([^<]+)</key>\s*<dict>\s*<key>frame</key>\s*<string>([^<]*)</string>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator();
         ++it) {
        sheet.names.push_back((*it)[1]);
        sheet.rects[(*it)[1]] = numbers((*it)[2]);
    }
    std::smatch m;
    if (std::regex_search(text, m, std::regex(R"(<key>textureFileName</key>\s*<string>([^<]*)</string>)")))
        sheet.texture = m[1];
    if (std::regex_search(text, m, std::regex(R"(<key>size</key>\s*<string>([^<]*)</string>)"))) {
        auto n = numbers(m[1]);
        if (n.size() == 2) {
            sheet.width = n[0];
            sheet.height = n[1];
        }
    }
    return sheet;
}

// Reads the sheets from disk again on each call. The shape file sits among the animation sheets
// but is left out because it holds polygons, not frames. A missing directory is skipped.
std::vector<Sheet> allSheets() {
    std::vector<Sheet> sheets;
    for (const char* dir : {"/frames", "/animation"}) {
        if (!fs::exists(kRoot + dir))
            continue;
        for (const auto& entry : fs::directory_iterator(kRoot + dir)) {
            if (entry.path().extension() == ".plist" && entry.path().filename() != "fishshapedef.plist")
                sheets.push_back(readSheet(entry.path().string()));
        }
    }
    return sheets;
}

std::set<std::string> allFrameNames() {
    std::set<std::string> names;
    for (const Sheet& s : allSheets())
        names.insert(s.names.begin(), s.names.end());
    return names;
}

// Takes one or two integers; with one placeholder in the pattern, `b` is passed but ignored.
// fmt("fish_%04d_%02d.png", 1000, 3) gives "fish_1000_03.png". Text past 99 characters is cut off.
std::string fmt(const char* pattern, int a, int b = 0) {
    char buf[100];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

std::vector<int> fishIds() {
    std::vector<int> ids;
    for (int a = 1000; a <= 1020; ++a)
        ids.push_back(a);
    return ids;
}

// Names the data tables give: read from the tables when they are in the tree, else the ids the art
// was drawn for.
struct TableNames {
    std::vector<std::string> frames;
};

// Builds the frame names that depend on data. Each table falls back on its own, so a tree with
// only some tables mixes real ids and default ones. Once a table loads, rows of the wrong type or
// without the field add no names and raise no failure.
TableNames tableNames() {
    TableNames t;
    // False for a missing, unparsable or non-array file, which selects the fallback. Parse copies
    // its strings into the document, so `text` may go away here.
    auto load = [](const std::string& file, rapidjson::Document& doc) {
        std::string text = readFile(kRoot + "/configs/datas/" + file);
        return !text.empty() && !doc.Parse(text.c_str()).HasParseError() && doc.IsArray();
    };
    rapidjson::Document batteries, bullets, looks;
    if (load("BetteryModel.txt", batteries)) {
        for (const auto& b : batteries.GetArray())
            if (b.IsObject() && b.HasMember("reslId") && b["reslId"].IsString())
                t.frames.push_back(std::string(b["reslId"].GetString()) + ".png");
    } else {
        for (int i = 1; i <= 7; ++i)
            t.frames.push_back(fmt("cannon_%02d.png", i));
    }
    if (load("BulletModel.txt", bullets)) {
        for (const auto& b : bullets.GetArray()) {
            if (!b.IsObject())
                continue;
            // One bullet id stands for four frames: bullet_03 asks for bullet_03_01_01.png to
            // bullet_03_01_04.png. A net id asks for one.
            if (b.HasMember("reslId") && b["reslId"].IsString())
                for (int f = 1; f <= 4; ++f)
                    t.frames.push_back(std::string(b["reslId"].GetString()) + fmt("_01_%02d.png", f));
            if (b.HasMember("netId") && b["netId"].IsString())
                t.frames.push_back(std::string(b["netId"].GetString()) + "_01.png");
        }
    } else {
        for (int i = 1; i <= 7; ++i) {
            for (int f = 1; f <= 4; ++f)
                t.frames.push_back(fmt("bullet_%02d_01_%02d.png", i, f));
            t.frames.push_back(fmt("net_%02d_01.png", i));
        }
    }
    std::vector<std::string> coins{"efc_gold", "efc_silver"};
    if (load("CFishModel.txt", looks)) {
        coins.clear();
        for (const auto& l : looks.GetArray()) {
            if (!l.IsObject())
                continue;
            if (l.HasMember("glodpicture") && l["glodpicture"].IsString())
                coins.push_back(l["glodpicture"].GetString());
            // This table holds `reslId` as an integer, unlike the two above, so it is formatted:
            // 1003 becomes fish_1003_01.png.
            if (l.HasMember("reslId") && l["reslId"].IsInt())
                t.frames.push_back(fmt("fish_%04d_01.png", l["reslId"].GetInt()));
        }
    }
    for (const std::string& c : coins)
        for (int f = 1; f <= 8; ++f)
            t.frames.push_back(c + fmt("_%02d.png", f));
    return t;
}

TEST(ResourceNames, EveryFixedFileExists) {
    REQUIRE_TREE();
    // clang-format off
    const std::vector<std::string> images = {
        "ditu001.jpg", "ditu002.jpg", "ditu003.jpg", "diQiuYun.png", "diQiu.png", "logo_2.png",
        "begin_01.png", "bt_more.png", "progress01_bg.png", "progress01.png", "chaojipng.png",
        "transparent.png", "efc_yellow.png", "efc_cutscenes.png", "bg_quanpinyupao.png", "bg_miaosha.png",
        "bg_lipinzengsong.png", "bg_zhaohuanyuqun.png", "bd-01.png", "efc_dingpin.png", "lab_jindutiao.png",
        "lab_wanjiadingping.png", "bg_dikuang.png", "biaoti_miaoshadikuang.png", "efc_light.png", "btn_di.png",
        "renwu_t.png", "wancheng.png", "guanbi_01.png", "bg_10.png", "bg_12_guang.png", "ico_gold_yubi.png",
        "lad_daziyilingqu.png", "bg_14.png", "gongxini_biaoti.png", "anniu_press.png", "anniu_normal.png",
        "lab_tishi.png", "btn_canrenlikai.png", "btn_jixuyouxi.png", "btn_lingqu.png", "icon_yuqunlaili.png",
        "btn_dingping.png"};
    // clang-format on
    for (const std::string& name : images)
        EXPECT_TRUE(imageExists(name)) << name;

    std::vector<std::string> paths = {"frames/ui2.plist",
                                      "frames/ui2.png",
                                      "frames/EnergyBullet.plist",
                                      "frames/EnergyBullet.png",
                                      "animation/explosion.plist",
                                      "animation/explosion.png",
                                      "animation/bullet_net.plist",
                                      "animation/bullet_net.png",
                                      "animation/efc_gold_silver.plist",
                                      "animation/efc_gold_silver.png",
                                      "animation/fishshapedef.plist",
                                      "particles/bubble.plist",
                                      "particles/net_particle.plist",
                                      "fonts/efc_among_number.fnt",
                                      "fonts/renwu.fnt"};
    for (int a : fishIds()) {
        paths.push_back(fmt("animation/fish_%4d.plist", a));
        paths.push_back(fmt("animation/fish_%4d.png", a));
    }
    for (const std::string& p : paths)
        EXPECT_TRUE(fs::exists(kRoot + "/" + p)) << p;
}

TEST(ResourceNames, EveryFixedFrameExists) {
    REQUIRE_TREE();
    std::set<std::string> have = allFrameNames();
    std::vector<std::string> want = {"setting_01.png",      "gaoNeng_01.png",      "quanPingYuPao_01.png",
                                     "jiQingYuFu_01.png",   "diBao_01.png",        "rechargeBar_01.png",
                                     "audio_on.png",        "audio_off.png",       "continue_01.png",
                                     "home_01.png",         "recharge_01.png",     "player_info.png",
                                     "pao_tai.png",         "prev_01.png",         "next_01.png",
                                     "cannon_02.png",       "bei_bg.png",          "progress_playerExp.png",
                                     "progress_energy.png", "text_niZhenBang.png", "text_taiXiLi.png",
                                     "text_niTianLa.png",   "text_shenJILa.png",   "laser01.png",
                                     "laser02.png",         "laser03.png"};
    for (int i = 0; i <= 7; ++i)
        want.push_back(fmt("000%02d.png", i));
    for (int i = 1; i <= 8; ++i)
        want.push_back(fmt("efc_gold_%02d.png", i));
    for (int a : fishIds())
        want.push_back(fmt("fish_%d_01.png", a));
    for (const std::string& name : tableNames().frames)
        want.push_back(name);
    for (const std::string& name : want)
        EXPECT_TRUE(have.count(name)) << name;
}

// The game counts a fish sheet's frames and plays "fish_NNNN_01" to "_n": any other frame in the
// sheet, or a gap, leaves the swimming animation pointing at a missing frame.
TEST(ResourceNames, FishSheetsHoldExactlyTheirNumberedFrames) {
    REQUIRE_TREE();
    for (int a : fishIds()) {
        Sheet s = readSheet(kRoot + fmt("/animation/fish_%4d.plist", a));
        std::set<std::string> names(s.names.begin(), s.names.end());
        ASSERT_GE(names.size(), 8u) << s.path;
        // With N distinct names and each number from 1 to N found, there is no room for another
        // name. Eight names with _09 in place of _05 fail at frame 5.
        for (size_t i = 1; i <= names.size(); ++i)
            EXPECT_TRUE(names.count(fmt("fish_%04d_%02d.png", a, int(i)))) << s.path << " frame " << i;
    }
}

TEST(ResourceNames, SheetFramesLieInsideTheirTexture) {
    REQUIRE_TREE();
    for (const Sheet& s : allSheets()) {
        EXPECT_TRUE(fs::exists(fs::path(s.path).parent_path() / s.texture)) << s.path;
        EXPECT_GT(s.width, 0) << s.path;
        for (const auto& [name, r] : s.rects) {
            // The numbers are x, y, width and height; the count is asserted first because the next
            // check indexes all four. A frame 40 wide at x 90 needs a sheet at least 130 wide.
            ASSERT_EQ(r.size(), 4u) << s.path << " " << name;
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= s.width &&
                        r[1] + r[3] <= s.height)
                << s.path << " " << name;
        }
    }
}

TEST(ResourceNames, FishShapesAreConvexFishFixtures) {
    REQUIRE_TREE();
    std::string text = readFile(kRoot + "/animation/fishshapedef.plist");
    // Compares line breaks and indentation too, so a change in the generated layout fails here
    // even when the values are right.
    EXPECT_NE(text.find("<key>format</key>\n        <integer>1</integer>"), std::string::npos);
    for (int a : fishIds()) {
        std::string key = fmt("<key>fish_%04d_01</key>", a);
        size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        // Cuts out this fish's part, up to the next fish or, for the last one, the metadata.
        // Searching starts behind the key so it does not find itself; without the cut, a
        // neighbour's values could satisfy the checks below.
        size_t end = text.find("<key>fish_", at + key.size());
        if (end == std::string::npos)
            end = text.find("<key>metadata</key>", at);
        std::string body = text.substr(at, end - at);
        EXPECT_NE(body.find("<key>filter_categoryBits</key>\n                    <integer>2</integer>"),
                  std::string::npos)
            << key;
        EXPECT_NE(body.find("<key>filter_maskBits</key>\n                    <integer>12</integer>"),
                  std::string::npos)
            << key;
        // Matches only arrays made up directly of strings, each taken as one polygon; an array
        // that wraps other arrays does not match.
        std::regex poly(R"(<array>\s*((?:<string>[^<]*</string>\s*)+)</array>)");
        int polygons = 0;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), poly); it != std::sregex_iterator();
             ++it) {
            std::vector<double> n = numbers((*it)[1]);
            size_t count = n.size() / 2;
            EXPECT_GE(count, 3u) << key;
            EXPECT_LE(count, 8u) << key;
            int sign = 0;
            for (size_t i = 0; i < count; ++i) {
                size_t j = (i + 1) % count, k = (i + 2) % count;
                // The cross product of the edges i to j and j to k; its sign tells which way the
                // outline turns at j. For (0,0), (1,0), (1,1) it is 1*1 - 0*0 = 1, a left turn.
                double c = (n[2 * j] - n[2 * i]) * (n[2 * k + 1] - n[2 * j + 1]) -
                           (n[2 * j + 1] - n[2 * i + 1]) * (n[2 * k] - n[2 * j]);
                // Three points on a straight line give about 0 and no direction, so they do not
                // count as a turn.
                if (std::fabs(c) < 1e-6)
                    continue;
                int s = c > 0 ? 1 : -1;
                // The first real turn sets the direction and the rest must agree, so either
                // winding is accepted.
                EXPECT_TRUE(sign == 0 || s == sign) << key << " polygon " << polygons << " is not convex";
                sign = s;
            }
            ++polygons;
        }
        // Without this, a fish whose arrays were never matched would pass with no polygon checked.
        EXPECT_GT(polygons, 0) << key;
    }
}

TEST(ResourceNames, FontsHoldTheCharactersTheGamePrints) {
    REQUIRE_TREE();
    struct Case {
        const char* fnt;
        std::vector<unsigned> chars;
    };
    // Rewards and bonuses print digits; the task board prints "n/m" and "<n>金币", "奖券".
    const Case cases[] = {{"fonts/efc_among_number.fnt", {'0', '1', '5', '9'}},
                          {"fonts/renwu.fnt", {'0', '9', '/', 0x91D1, 0x5E01, 0x5956, 0x5238}}};
    for (const Case& c : cases) {
        std::string text = readFile(kRoot + "/" + c.fnt);
        std::smatch m;
        // The page line names the font's texture, relative to the font file. Stopping here when it
        // is absent keeps m[1] from being used unmatched.
        ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(page id=0 file="([^"]+)\")"))) << c.fnt;
        EXPECT_TRUE(fs::exists(fs::path(kRoot + "/" + c.fnt).parent_path() / std::string(m[1]))) << c.fnt;
        // Codes appear in decimal, so 0x91D1 is sought as 37329. The trailing space ends the
        // number: without it, 48 for '0' would also match 480.
        for (unsigned ch : c.chars)
            EXPECT_NE(text.find("char id=" + std::to_string(ch) + " "), std::string::npos)
                << c.fnt << " " << ch;
    }
}

} // namespace
