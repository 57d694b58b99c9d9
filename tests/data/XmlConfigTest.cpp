/*
 * Tests the loaders that turn XML files into fish paths, formations and game constants, and the
 * float conversion for attributes. Paths are fed in as parsed documents to test thinning and
 * scaling, and as files under the DataFixture folder to test loading and logging. Formations take
 * two steps: the id records must be loaded first, because they supply the names of the XML files
 * to open. Point coordinates are scaled from a 5000 by 5000 grid to the given screen in both kinds
 * of file.
 */
#include "DataFixture.h"
#include "data/FishCollectConfig.h"
#include "data/FishPathConfig.h"
#include "data/GameBasicConfig.h"
#include "data/XmlLoader.h"

#include <cstring>
#include <random>
#include <sstream>

namespace {

// A fishpath document with one path per entry of `lengths`; point i of path p sits at x = i, y = p.
std::string pathsXml(const std::vector<int>& lengths) {
    // Writing the original index into x is what lets a test tell which points survived, since
    // thinning leaves no other trace of it.
    std::ostringstream xml;
    xml << "<Paths>";
    for (size_t p = 0; p < lengths.size(); ++p) {
        xml << "<path>";
        for (int i = 0; i < lengths[p]; ++i)
            xml << "<point x=\"" << i << "\" y=\"" << p << "\"/>";
        xml << "</path>";
    }
    xml << "</Paths>";
    return xml.str();
}

// The original point numbers kept for path `id`, read back from x (a 5000-wide screen keeps x as is).
std::vector<int> keptPoints(const FishPathConfig& config, int id) {
    std::vector<int> out;
    // The cases compare whole lists, so the points have to come out in file order.
    for (const auto& [index, point] : config.m_paths.at(id))
        out.push_back(static_cast<int>(point.x));
    return out;
}

// The upper end is included when a step lands on it: range(2, 23, 3) ends with 23.
std::vector<int> range(int from, int to, int step) {
    std::vector<int> out;
    for (int i = from; i <= to; i += step)
        out.push_back(i);
    return out;
}

// Only `path` is checked; the paths before it are there to move the running count.
struct ThinCase {
    std::vector<int> lengths;
    int path;
    std::vector<int> kept;
};

TEST(FishPathThinning, KeepsAboutEightAndTheCounterRunsOnAcrossPaths) {
    // A path of n points is thinned with step n / 8 in whole numbers, but at least 1, and a point
    // stays when the running count divides by the step. For {10, 24} the step is 3 and the second
    // path starts at count 10, so the first multiple is 12, its point 2. For {80, 50} the step is
    // 6 and the count starts at 80, so 84 is the first kept, which is point 4. Short paths such as
    // 7 or 9 points keep everything.
    const ThinCase cases[] = {
        {{7}, 0, range(0, 6, 1)},       {{16}, 0, range(0, 14, 2)},     {{8}, 0, range(0, 7, 1)},
        {{10, 24}, 1, range(2, 23, 3)}, {{80, 50}, 1, range(4, 46, 6)}, {{3, 16}, 1, range(1, 15, 2)},
        {{0, 9}, 1, range(0, 8, 1)},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        const std::string xml = pathsXml(c.lengths);
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        FishPathConfig config;
        ASSERT_TRUE(config.initWithDocument(doc, eng::Size(5000, 5000)));
        ASSERT_EQ(config.m_paths.size(), c.lengths.size());
        EXPECT_EQ(keptPoints(config, c.path), c.kept) << "path " << c.path << " of " << c.lengths.size();
    }
}

TEST(FishPathThinning, PointsScaleToTheScreenAndMissingAttributesReadZero) {
    pugi::xml_document doc;
    // The loose words between the elements must not count as points or paths, while the empty <b/>
    // does count and keeps its own id with no points.
    ASSERT_TRUE(doc.load_string("<Paths><a><p x='2500' y='5000'/><p x='1000'/>text</a>noise<b/></Paths>"));
    FishPathConfig config;
    ASSERT_TRUE(config.initWithDocument(doc, eng::Size(1136, 640)));
    ASSERT_EQ(config.m_paths.size(), 2u);
    // 2500 of 5000 is half of 1136, so 568; the next x is 1000 / 5000 * 1136 = 227.2.
    EXPECT_FLOAT_EQ(config.m_paths[0][0].x, 568.0f);
    EXPECT_FLOAT_EQ(config.m_paths[0][0].y, 640.0f);
    EXPECT_FLOAT_EQ(config.m_paths[0][1].x, 227.2f);
    EXPECT_FLOAT_EQ(config.m_paths[0][1].y, 0.0f);
    EXPECT_EQ(config.m_paths[0][1].time, 0);
    EXPECT_TRUE(config.m_paths[1].empty());

    pugi::xml_document other;
    // Another root element is not an error for this loader: it reports success with no paths, so a
    // caller that needs paths has to check for them.
    ASSERT_TRUE(other.load_string("<Other><a><p x='1'/></a></Other>"));
    FishPathConfig none;
    EXPECT_TRUE(none.initWithDocument(other, eng::Size(1136, 640)));
    EXPECT_TRUE(none.m_paths.empty());
}

class XmlFile : public DataFixture {};

TEST_F(XmlFile, GameBasicConstantsByKey) {
    // The file starts with a UTF-8 byte order mark, which must not upset parsing. The element name
    // is not checked, so Other is stored too although it has no key. A key given twice keeps the
    // later value.
    write("configs/gameBasic.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Datas>\n"
                                   "  <Data key=\"BULLET_COLD_CD\">0.25</Data>\n"
                                   "  <Data key=\"BULLET_MAX_AMOUT\">30</Data>\n"
                                   "  <Data key=\"WORDS\">fast</Data>\n"
                                   "  <Data key=\"EMPTY\"/>\n"
                                   "  <Other>7</Other>\n"
                                   "  <Data key=\"CDATA\"><![CDATA[1.5e1]]></Data>\n"
                                   "  <Data key=\"BULLET_MAX_AMOUT\">40</Data>\n"
                                   "</Datas>");
    GameBasicConfig config;
    ASSERT_TRUE(config.init());
    EXPECT_FLOAT_EQ(config["BULLET_COLD_CD"], 0.25f);
    EXPECT_FLOAT_EQ(config["BULLET_MAX_AMOUT"], 40.0f);
    // Text that is no number reads as 0 without failing the load, the same as an empty element.
    EXPECT_FLOAT_EQ(config["WORDS"], 0.0f);
    EXPECT_FLOAT_EQ(config["EMPTY"], 0.0f);
    EXPECT_FLOAT_EQ(config[""], 7.0f);
    EXPECT_FLOAT_EQ(config["CDATA"], 15.0f);
    // Looking up an unknown key with [] inserts it with 0, so the count has to be taken before and
    // after the lookup. Use count or find on m_values to ask whether a key exists.
    EXPECT_EQ(config.m_values.count("NOT_THERE"), 0u);
    EXPECT_FLOAT_EQ(config["NOT_THERE"], 0.0f);
    EXPECT_EQ(config.m_values.count("NOT_THERE"), 1u);
}

TEST_F(XmlFile, MissingOrMalformedFileFailsAndIsNamed) {
    EXPECT_FALSE(GameBasicConfig().init());
    EXPECT_TRUE(logged("configs/gameBasic.xml"));
    // The closing tag of Datas is missing, so parsing fails rather than giving a half-read table.
    write("configs/gameBasic.xml", "<Datas><Data key='a'>1</Data>");
    // Otherwise the message from the missing file would satisfy the next check on the same name.
    m_log.clear();
    EXPECT_FALSE(GameBasicConfig().init());
    EXPECT_TRUE(logged("configs/gameBasic.xml"));
    write("configs/gameBasic.xml", "<Nothing/>");
    m_log.clear();
    GameBasicConfig none;
    // A well-formed file with the wrong root still succeeds, but the log names it, so an empty
    // table leaves a trace.
    EXPECT_TRUE(none.init());
    EXPECT_TRUE(none.m_values.empty());
    EXPECT_TRUE(logged("configs/gameBasic.xml"));

    EXPECT_FALSE(FishPathConfig().init(eng::Size(1136, 640)));
    write("configs/fishpath.xml", "<Paths><p><q x='5000' y='2500'/></p></Paths>");
    FishPathConfig paths;
    ASSERT_TRUE(paths.init(eng::Size(1000, 500)));
    EXPECT_FLOAT_EQ(paths.m_paths[0][0].x, 1000.0f);
    EXPECT_FLOAT_EQ(paths.m_paths[0][0].y, 250.0f);
}

TEST_F(XmlFile, FormationsInIdOrderWithTotalTimes) {
    FishCollectModelConfig records;
    // The records are out of order on purpose; the formations must still come out as 1, 2, 3.
    const std::string json = R"([{"id": 3, "fileName": "third"}, {"id": 1, "fileName": "first"},
                                 {"id": 2, "fileName": "second"}])";
    ASSERT_TRUE(records.initWithData(json.data(), json.size(), "FishCollectModel.txt"));
    write("configs/first.xml",
          "<Paths total_time='0x10'>"
          "<line fish_id='1001' numcount='5' speed='120.5' start_time='1' between_time='0.5'>"
          "<p x='5000' y='0'/><p x='2500' y='5000'/></line>"
          "<line fish_id='1002'><p/></line></Paths>");
    write("configs/second.xml", "<Paths total_time='30'/>");
    write("configs/third.xml", "<Paths total_time='45'><line fish_id='1003' numcount='2'/></Paths>");

    FishCollectConfig config;
    ASSERT_TRUE(config.init(records, eng::Size(1136, 640)));
    ASSERT_EQ(config.m_collects.size(), 3u);
    // The integer conversion accepts hexadecimal, so 0x10 becomes 16. Times are keyed by formation
    // id, whereas m_collects goes by position, with id 1 at 0.
    EXPECT_EQ(config.m_totalTimes, (std::map<int32_t, int32_t>{{1, 16}, {2, 30}, {3, 45}}));

    const CollectInfo& line = config.m_collects[0].at(0).at(0);
    EXPECT_EQ(line.fish_id, 1001);
    EXPECT_EQ(line.numcount, 5);
    EXPECT_FLOAT_EQ(line.speed, 120.5f);
    EXPECT_FLOAT_EQ(line.start_time, 1.0f);
    EXPECT_FLOAT_EQ(line.between_time, 0.5f);
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_FLOAT_EQ(line.points[0].x, 1136.0f);
    EXPECT_FLOAT_EQ(line.points[1].y, 640.0f);
    // The second line of the same formation: the middle index is the line number, and the last one
    // is 0 here.
    EXPECT_EQ(config.m_collects[0].at(1).at(0).fish_id, 1002);
    // A formation without lines still takes its place, otherwise the third one would slide to
    // position 1.
    EXPECT_TRUE(config.m_collects[1].empty());
    EXPECT_EQ(config.m_collects[2].at(0).at(0).fish_id, 1003);
    // A line needs no points to be kept.
    EXPECT_TRUE(config.m_collects[2].at(0).at(0).points.empty());
    // The loaded record table is not touched by the lookups.
    EXPECT_EQ(records.m_datas.size(), 3u);
}

TEST_F(XmlFile, MissingFormationStopsLoadingKeepingEarlierOnes) {
    FishCollectModelConfig records;
    const std::string json = R"([{"id": 1, "fileName": "first"}, {"id": 3, "fileName": "third"}])";
    ASSERT_TRUE(records.initWithData(json.data(), json.size(), "FishCollectModel.txt"));
    write("configs/first.xml", "<Paths total_time='5'/>");
    write("configs/third.xml", "<Paths total_time='7'/>");
    FishCollectConfig config;
    // Ids run 1..N: with two records, id 2 is looked for and has no file name.
    EXPECT_FALSE(config.init(records, eng::Size(1136, 640)));
    // Loading ends at the first id that fails, so formation 1 stays and third.xml is not reached
    // although the file exists.
    EXPECT_EQ(config.m_collects.size(), 1u);
    // A missing record leaves the file name empty, and the path built from it is what gets logged.
    EXPECT_TRUE(logged("configs/.xml"));
}

} // namespace

namespace {

// The fast number path must give exactly what the library's own conversion gives, for every form.
TEST(XmlAttributeFloat, MatchesTheLibraryConversionBitForBit) {
    // Besides plain decimals the list holds forms that a simple digit loop would get wrong: signs,
    // spaces, exponents, hexadecimal, trailing letters, more digits than a double can hold
    // exactly, and numbers beyond the float range.
    const char* texts[] = {"0",
                           "-0",
                           "1200",
                           "4999.99",
                           "0.1",
                           "-12.5",
                           "3.14159265358979",
                           "123456789012345",
                           "1234567890123456789",
                           "0.0000000000000000000001",
                           ".5",
                           "5.",
                           "-.5",
                           "-",
                           "",
                           " 12",
                           "+3",
                           "1e3",
                           "0x10",
                           "12abc",
                           "1.2.3",
                           "nan",
                           "inf",
                           "1e400",
                           "99999999999999.9"};
    for (const char* text : texts) {
        pugi::xml_document doc;
        doc.append_child("p").append_attribute("x").set_value(text);
        const pugi::xml_attribute a = doc.child("p").attribute("x");
        const float expected = a.as_float();
        const float got = attributeFloat(a);
        // Compares the bytes, because == would call 0 and -0 equal and would call NaN different
        // from itself.
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << "text \"" << text << "\"";
    }
    // An attribute that does not exist reads as 0, which loaders rely on for missing coordinates.
    EXPECT_EQ(attributeFloat(pugi::xml_attribute()), 0.0f);

    // The fixed seed repeats the same 20000 texts on each run, so a failure can be reproduced.
    std::mt19937_64 gen(17);
    pugi::xml_document doc;
    pugi::xml_attribute a = doc.append_child("p").append_attribute("x");
    for (int i = 0; i < 20000; ++i) {
        // Up to 15 digits, few enough for a double to hold the digits exactly as a whole number.
        std::string digits = std::to_string(gen() % 1000000000000000ULL);
        // The point may fall before the first digit or after the last, so 12345 can become .12345,
        // 12.345 or 12345. with nothing behind it.
        const size_t point = gen() % (digits.size() + 1);
        std::string text = (gen() % 2 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
        a.set_value(text.c_str());
        const float expected = a.as_float();
        const float got = attributeFloat(a);
        ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << "text \"" << text << "\"";
    }
}

} // namespace
