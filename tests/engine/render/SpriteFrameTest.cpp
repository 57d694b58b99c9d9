/*
 * Checks sprite frames from the sheet's text entry to the texture coordinates of their corners.
 * Entries are parsed into a rect, a rotation flag, an offset and a source size; frames built from
 * such values then answer their corner coordinates and their place in the untrimmed picture. The
 * last test goes through the shared cache, which it empties at both ends because the cache
 * outlives a single test.
 */
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Builds one frame entry as a sheet's dictionary holds it. A null offset or source leaves its key
// out, which is not the same as passing a zero size.
ValueMap entry(const char* frame, const char* offset, bool rotated, const char* source) {
    ValueMap m;
    m["frame"] = Value(frame);
    if (offset)
        m["offset"] = Value(offset);
    m["rotated"] = Value(rotated);
    if (source)
        m["sourceSize"] = Value(source);
    return m;
}
} // namespace

TEST(SpriteFrameParsing, ReadsRectRotationOffsetAndSourceSize) {
    struct Case {
        ValueMap entry;
        bool ok;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size source;
    } cases[] = {
        {entry("{{2,4},{30,20}}", "{1,-2}", false, "{40,30}"), true, Rect(2, 4, 30, 20), false, Vec2(1, -2),
         Size(40, 30)},
        {entry("{{64,0},{10,50}}", "{0,0}", true, "{10,50}"), true, Rect(64, 0, 10, 50), true, Vec2(0, 0),
         Size(10, 50)},
        // No source size: the frame is untrimmed.
        {entry("{{0,0},{8,8}}", nullptr, false, nullptr), true, Rect(0, 0, 8, 8), false, Vec2(0, 0),
         Size(8, 8)},
        {entry("garbage", "{0,0}", false, "{8,8}"), false, Rect(), false, Vec2(), Size()},
    };
    for (const Case& c : cases) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size source;
        ASSERT_EQ(SpriteFrameCache::parseFrameEntry(c.entry, rect, rotated, offset, source), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(rect, c.rect);
        EXPECT_EQ(rotated, c.rotated);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(source, c.source);
    }
}

TEST(SpriteFrame, RotatedFrameMapsPictureCornersOntoTheTurnedPixels) {
    std::vector<uint8_t> px(100 * 100 * 4, 255);
    Texture2D* tex = Texture2D::createWithPixels(px.data(), 100, 100);
    // A 30 wide, 10 high picture stored turned clockwise: it occupies 10 x 30 pixels at (20, 40).
    SpriteFrame* f =
        SpriteFrame::createWithTexture(tex, Rect(20, 40, 30, 10), true, Vec2::ZERO, Size(30, 10));
    Vec2 uv[4];
    f->getCornerUVs(uv);
    // Picture bottom-left -> stored top-left; bottom-right -> stored bottom-left;
    // top-left -> stored top-right; top-right -> stored bottom-right.
    EXPECT_EQ(uv[0], Vec2(0.20f, 0.40f));
    // The rect keeps the upright size, 30 x 10, so the turned picture covers u 20 to 30 and v 40
    // to 70 of 100: this corner is (20 / 100, (40 + 30) / 100).
    EXPECT_EQ(uv[1], Vec2(0.20f, 0.70f));
    EXPECT_EQ(uv[2], Vec2(0.30f, 0.40f));
    EXPECT_EQ(uv[3], Vec2(0.30f, 0.70f));

    SpriteFrame* plain = SpriteFrame::createWithTexture(tex, Rect(20, 40, 30, 10));
    plain->getCornerUVs(uv);
    // v grows downwards, so the bottom-left corner has the larger v: (40 + 10) / 100 = 0.50.
    EXPECT_EQ(uv[0], Vec2(0.20f, 0.50f));
    EXPECT_EQ(uv[3], Vec2(0.50f, 0.40f));
}

TEST(SpriteFrame, TrimmedRectSitsAtTheOffsetInsideTheSource) {
    std::vector<uint8_t> px(64 * 64 * 4, 255);
    Texture2D* tex = Texture2D::createWithPixels(px.data(), 64, 64);
    // Source 40x30, trimmed 20x10 whose centre is 5 right and 3 up of the source's centre.
    SpriteFrame* f = SpriteFrame::createWithTexture(tex, Rect(0, 0, 20, 10), false, Vec2(5, 3), Size(40, 30));
    // x = 40 / 2 + 5 - 20 / 2 = 15 and y = 30 / 2 + 3 - 10 / 2 = 13, measured from the source's
    // bottom-left corner.
    EXPECT_EQ(f->getTrimmedRectInSource(), Rect(15, 13, 20, 10));
}

TEST(SpriteFrameCache, UnknownNameGivesNullAndSheetFramesLoadFromADictionary) {
    auto* cache = SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("nope.png"), nullptr);

    std::vector<uint8_t> px(32 * 32 * 4, 255);
    Texture2D* tex = Texture2D::createWithPixels(px.data(), 32, 32);
    ValueMap frames;
    frames["a.png"] = Value(entry("{{0,0},{16,16}}", "{0,0}", false, "{16,16}"));
    frames["b.png"] = Value(entry("{{16,0},{8,16}}", "{0,0}", true, "{16,8}"));
    // The rect text is cut short; this entry is skipped while the load still returns true and
    // keeps the other two.
    frames["broken.png"] = Value(entry("{{", "{0,0}", false, "{16,8}"));
    ValueMap root;
    root["frames"] = Value(frames);
    EXPECT_TRUE(cache->addSpriteFramesWithDictionary(root, tex, "test sheet"));
    AutoreleasePool::getInstance()->clear(); // the frame loop would have drained it
    ASSERT_NE(cache->getSpriteFrameByName("b.png"), nullptr);
    EXPECT_TRUE(cache->getSpriteFrameByName("b.png")->isRotated());
    EXPECT_EQ(cache->findSpriteFrame("broken.png"), nullptr);
    EXPECT_EQ(cache->size(), 2u);

    SpriteFrame* held = cache->getSpriteFrameByName("a.png");
    // Now a.png has a reference besides the cache's own while b.png has none, so only b.png counts
    // as unused. This relies on the pool having been cleared above, since a pending autorelease
    // would also hold a reference.
    held->retain();
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->findSpriteFrame("a.png"), held);
    held->release();
    cache->removeSpriteFrames();
}
