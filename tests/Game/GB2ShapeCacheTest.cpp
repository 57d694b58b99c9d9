/*
 * Builds small plist documents in memory, loads them through the shared shape cache and checks the
 * fixtures, the Box2D objects and the log lines that result. The text helpers nest from the inside
 * out: points go into a polygon list, that into a fixture, fixtures into a body and bodies into a
 * whole file. The test class writes the text to a scratch folder that serves as resource root
 * while a test runs. The cache is one shared object, so what a test loads would stay for the next
 * one if it were not reset.
 */
#include <gtest/gtest.h>

#include "Game/GB2ShapeCache.h"
#include "ScratchFiles.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// std::to_string writes six decimals, so {0.01f, 0} becomes {0.010000,0.000000} and the tiny
// offset of the welded case survives the trip through text.
std::string pointArray(const std::vector<std::pair<float, float>>& pts) {
    std::string s = "<array>";
    for (auto& p : pts)
        s += "<string>{" + std::to_string(p.first) + "," + std::to_string(p.second) + "}</string>";
    return s + "</array>";
}

// The outer array is a list of polygons, and this puts exactly one in it, so one fixture element
// adds one to the fixture count.
std::string polygons(const std::vector<std::pair<float, float>>& pts) {
    return "<key>polygons</key><array>" + pointArray(pts) + "</array>";
}

// The geometry is pasted in as it comes and is not matched against the type, which lets a test
// pair an unknown type with valid polygons.
std::string fixture(const std::string& type, const std::string& geometry, int category = 2, int mask = 12) {
    return "<dict><key>filter_categoryBits</key><integer>" + std::to_string(category) +
           "</integer><key>filter_maskBits</key><integer>" + std::to_string(mask) +
           "</integer><key>filter_groupIndex</key><integer>0</integer>"
           "<key>friction</key><real>0.2</real><key>density</key><real>1</real><key>restitution</"
           "key><real>0</real>"
           "<key>isSensor</key><integer>1</integer><key>fixture_type</key><string>" +
           type + "</string>" + geometry + "</dict>";
}

// The ratio is passed as text and written unchanged, so a test can supply an unusable one such as
// "0".
std::string shapeFile(int format, const std::string& bodies, const char* ratio = "32") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>metadata</key><dict><key>format</key><integer>" +
           std::to_string(format) + "</integer><key>ptm_ratio</key><real>" + ratio +
           "</real></dict><key>bodies</key><dict>" + bodies + "</dict></dict></plist>";
}

// The two anchor coordinates differ so that a mix-up of x and y would show.
std::string body(const std::string& name, const std::string& fixtures) {
    return "<key>" + name +
           "</key><dict><key>anchorpoint</key><string>{0.25,0.75}</string>"
           "<key>fixtures</key><array>" +
           fixtures + "</array></dict>";
}

class ShapeFile : public ::testing::Test {
protected:
    // With the root moved to the scratch folder, tests can load by bare file name. The old root
    // has to be read before it is replaced, since TearDown puts it back.
    void SetUp() override {
        m_oldRoot = eng::FileUtils::getInstance()->getResourceRoot();
        eng::FileUtils::getInstance()->setResourceRoot(m_dir.path());
        GB2ShapeCache::sharedGB2ShapeCache()->reset();
    }
    // Runs before the members are destroyed, so the root points away from the scratch folder by
    // the time that folder is deleted.
    void TearDown() override {
        GB2ShapeCache::purgeSharedGB2ShapeCache();
        eng::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
    }
    void write(const std::string& name, const std::string& text) { m_dir.write(name, text); }
    bool logged(const std::string& needle) const { return m_log.logged(needle); }

    // Members are destroyed in reverse order: the log capture lets go of the sink first, then the
    // folder is removed.
    simtest::ScratchDir m_dir;
    simtest::LogCapture m_log;
    std::string m_oldRoot;
};

// Vertices run counter-clockwise from (radius, 0), each 360/n degrees further on: with n = 8 and
// radius 64 the second lies at 45 degrees, about (45.25, 45.25). The outline is convex, and every
// vertex is equally far from the origin.
std::vector<std::pair<float, float>> regular(int n, float radius) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < n; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
    return pts;
}

// At the default ratio of 32 both legs are one metre long, far from anything Box2D would weld or
// call flat.
const std::vector<std::pair<float, float>> kTriangle = {{0, 0}, {32, 0}, {0, 32}};

} // namespace

TEST_F(ShapeFile, LoadsPolygonsUpToEightVerticesAndCirclesScaledByTheRatio) {
    const std::string circle = "<key>circle</key><dict><key>radius</key><real>16</real><key>position</"
                               "key><string>{32,-64}</string></dict>";
    // The circle gets mask 28 where the polygon keeps the default 12, which shows that each
    // fixture carries its own filter.
    write("shapes.plist", shapeFile(1, body("fish_1003_01", fixture("POLYGON", polygons(regular(8, 64.f))) +
                                                                fixture("CIRCLE", circle, 2, 28))));
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile("shapes.plist");
    ASSERT_EQ(cache->fixtureCount("fish_1003_01"), 2);
    EXPECT_FLOAT_EQ(cache->getPtmRatio(), 32.f);
    EXPECT_TRUE(logged("ptmRatio = 32.0"));
    EXPECT_FLOAT_EQ(cache->anchorPointForShape("fish_1003_01").x, 0.25f);
    EXPECT_FLOAT_EQ(cache->anchorPointForShape("fish_1003_01").y, 0.75f);
    EXPECT_FLOAT_EQ(cache->anchorPointForShape("no_such_fish").x, 0.f);

    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* b = world.CreateBody(&def);
    cache->addFixturesToBody(b, "fish_1003_01");
    cache->addFixturesToBody(b, "no_such_fish"); // adds nothing
    std::vector<b2Fixture*> fixtures;            // Box2D lists the newest fixture first
    // Inserting at the front undoes Box2D's order, so index 0 is the polygon and index 1 the
    // circle, as in the file.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        fixtures.insert(fixtures.begin(), f);
    ASSERT_EQ(fixtures.size(), 2u);
    // An assertion rather than an expectation, because the cast below is valid only for this shape
    // type.
    ASSERT_EQ(fixtures[0]->GetType(), b2Shape::e_polygon);
    const auto* poly = static_cast<const b2PolygonShape*>(fixtures[0]->GetShape());
    EXPECT_EQ(poly->m_count, 8);
    // Box2D may reorder the vertices when it builds the hull; as all are equally far out, checking
    // whichever comes first is enough.
    EXPECT_NEAR(poly->m_vertices[0].Length(), 2.f, 1e-4f); // 64 points at 32 per metre
    EXPECT_EQ(fixtures[0]->GetFilterData().categoryBits, 2);
    EXPECT_EQ(fixtures[0]->GetFilterData().maskBits, 12);
    EXPECT_TRUE(fixtures[0]->IsSensor());
    EXPECT_FLOAT_EQ(fixtures[0]->GetFriction(), 0.2f);
    ASSERT_EQ(fixtures[1]->GetType(), b2Shape::e_circle);
    const auto* c = static_cast<const b2CircleShape*>(fixtures[1]->GetShape());
    // Radius and position are both divided by the ratio: 16 / 32 = 0.5, 32 / 32 = 1 and -64 / 32 =
    // -2.
    EXPECT_FLOAT_EQ(c->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(c->m_p.x, 1.f);
    EXPECT_FLOAT_EQ(c->m_p.y, -2.f);
    EXPECT_EQ(fixtures[1]->GetFilterData().maskBits, 28);
}

// An unsupported format number is reported together with the file name, but does not stop the
// load.
TEST_F(ShapeFile, FormatTwoStillLoadsWithAMessage) {
    write("v2.plist", shapeFile(2, body("fish_1000_01", fixture("POLYGON", polygons(kTriangle)))));
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("v2.plist");
    EXPECT_TRUE(logged("Assert failed: Format not supported"));
    EXPECT_TRUE(logged("v2.plist"));
    EXPECT_EQ(GB2ShapeCache::sharedGB2ShapeCache()->fixtureCount("fish_1000_01"), 1);
}

// The first file gives the body two fixtures and the second gives it one. A result of 3 would mean
// merging and 2 that the old body was kept.
TEST_F(ShapeFile, LoadingAgainReplacesBodiesOfTheSameName) {
    write("a.plist", shapeFile(1, body("fish_1000_01", fixture("POLYGON", polygons(kTriangle)) +
                                                           fixture("POLYGON", polygons(kTriangle)))));
    write("b.plist", shapeFile(1, body("fish_1000_01", fixture("POLYGON", polygons(kTriangle)))));
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile("a.plist");
    cache->addShapesWithFile("b.plist");
    EXPECT_EQ(cache->fixtureCount("fish_1000_01"), 1);
}

TEST_F(ShapeFile, BadFilesAreLoggedByNameAndNeverCrash) {
    // Placed beside a faulty fixture, this one must still load: an expected count of 1 shows that
    // only the faulty one was skipped.
    const std::string good = fixture("POLYGON", polygons(kTriangle));
    // Faults in a single fixture cost that fixture alone, while an unreadable file or a bad ratio
    // loses the whole body, even with good geometry. The line case has three points that enclose
    // no area. In the welded case two points are 0.01 apart, about 0.0003 m after scaling, so
    // Box2D merges them and too few corners remain.
    struct Case {
        const char* name;
        std::string text; // empty: the file does not exist
        const char* message;
        int fixturesLoaded; // -1: the body is not loaded at all
    } cases[] = {
        {"missing.plist", "", "Shape-file not found", -1},
        {"broken.plist", "<plist><dict><key>bodies", "plist file empty or not existing", -1},
        {"nine.plist", shapeFile(1, body("fish_1000_01", fixture("POLYGON", polygons(regular(9, 64.f))))),
         "polygon of 9 vertices", 0},
        {"line.plist",
         shapeFile(1,
                   body("fish_1000_01", fixture("POLYGON", polygons({{0, 0}, {10, 10}, {20, 20}})) + good)),
         "polygon of 3 vertices", 1},
        {"welded.plist",
         shapeFile(1,
                   body("fish_1000_01", fixture("POLYGON", polygons({{0, 0}, {0.01f, 0}, {32, 32}})) + good)),
         "polygon of 3 vertices", 1},
        {"type.plist", shapeFile(1, body("fish_1000_01", fixture("SQUARE", polygons(kTriangle)) + good)),
         "Assert failed: Unknown fixtureType", 1},
        {"circle.plist",
         shapeFile(1,
                   body("fish_1000_01",
                        fixture("CIRCLE", "<key>circle</key><dict><key>radius</key><real>-3</real></dict>"))),
         "positive radius", 0},
        {"ratio.plist", shapeFile(1, body("fish_1000_01", good), "0"), "ptm_ratio must be a positive number",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message left by an earlier case could satisfy the checks of this one.
        m_log.clear();
        // The cases share one body name, so a body loaded by the previous case would otherwise
        // hide a failed load.
        GB2ShapeCache::sharedGB2ShapeCache()->reset();
        if (!c.text.empty())
            write(c.name, c.text);
        GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile(c.name);
        EXPECT_TRUE(logged(c.message));
        EXPECT_TRUE(logged(c.name));
        if (c.fixturesLoaded < 0)
            EXPECT_FALSE(GB2ShapeCache::sharedGB2ShapeCache()->hasShape("fish_1000_01"));
        else
            EXPECT_EQ(GB2ShapeCache::sharedGB2ShapeCache()->fixtureCount("fish_1000_01"), c.fixturesLoaded);
    }
}
