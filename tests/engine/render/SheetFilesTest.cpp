/*
 * Loads a sprite sheet and a particle effect from real files and checks that each finds its
 * texture in the folder of its plist. The fixture builds a small resource tree, points the shared
 * file lookup at it and empties the frame and texture caches, so whatever a test finds was loaded
 * by that test. Afterwards the caches are emptied again and the old root and search paths return.
 */
#include "engine/io/FileUtils.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace eng;

namespace {

// The texture is named without a folder, so the loader has to add the plist's own. For bar.png the
// stored frame (32 x 8) differs from the source size (40 x 12) and the rotated flag is set, so
// mixing up these values shows in the test.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>coin_01.png</key><dict>
      <key>frame</key><string>{{0,0},{16,16}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{16,16}</string>
    </dict>
    <key>bar.png</key><dict>
      <key>frame</key><string>{{16,0},{32,8}}</string>
      <key>offset</key><string>{2,-1}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{40,12}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{32,32}</string>
  </dict>
</dict></plist>)";

// Again a bare texture name, this time to be found under particles/. The test reads back
// maxParticles and blendAdditive to see that the plist was parsed.
const char* kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>30</integer>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>1</real>
  <key>speed</key><real>40</real>
  <key>startParticleSize</key><real>12</real>
  <key>blendAdditive</key><true/>
  <key>textureFileName</key><string>spark.png</string>
</dict></plist>)";

// The file lookup and both caches are singletons that outlive a test, which is why the fixture
// saves, replaces and restores their state.
class SheetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: ctest and the one-process run go side by side.
        root = std::string(REEFSHOT_BINARY_DIR) + "/sheet_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid());
        // The parent folder has to exist before its two subfolders, and those before the files are
        // written.
        mkdir(root.c_str(), 0755);
        mkdir((root + "/frames").c_str(), 0755);
        mkdir((root + "/particles").c_str(), 0755);
        // 32 * 32 pixels of 4 bytes, all 255: an opaque white picture of the size the sheet
        // declares.
        std::vector<uint8_t> px(32 * 32 * 4, 255);
        ASSERT_TRUE(writePng(root + "/frames/sheet.png", px.data(), 32, 32));
        ASSERT_TRUE(writePng(root + "/particles/spark.png", px.data(), 32, 32));
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before a test opens the file.
        std::ofstream(root + "/frames/ui.plist") << kSheet;
        std::ofstream(root + "/particles/bubble.plist") << kParticles;
        FileUtils* fu = FileUtils::getInstance();
        // Read before the setters below replace them, because TearDown puts these values back.
        oldRoot = fu->getResourceRoot();
        oldPaths = fu->getSearchPaths();
        fu->setResourceRoot(root);
        fu->setSearchPaths({});
        // Cached entries are found by name, so a frame or texture left by an earlier test could
        // otherwise answer for the files written here.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot(oldRoot);
        FileUtils::getInstance()->setSearchPaths(oldPaths);
        // These tests run no main loop, so the pool is cleared by hand to let go of the objects
        // they created.
        AutoreleasePool::getInstance()->clear();
        std::filesystem::remove_all(root);
    }
    std::string root, oldRoot;
    std::vector<std::string> oldPaths;
};

} // namespace

TEST_F(SheetFiles, SheetLoadsWithItsTextureBesideIt) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("frames/ui.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("frames/ui.plist"));
    SpriteFrame* bar = cache->getSpriteFrameByName("bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isRotated());
    // The source size from the plist, not the 32 x 8 of the stored frame; the sprite below takes
    // its content size from it too.
    EXPECT_EQ(bar->getOriginalSize(), Size(40, 12));
    Sprite* s = Sprite::createWithSpriteFrameName("bar.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 12));
    // The cache key is the plist's folder joined with the texture name: frames/ and sheet.png.
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance()->getTextureForKey("frames/sheet.png"));

    // The explicit-texture form, and a texture that is missing.
    cache->removeSpriteFrames();
    // The frames were removed first because a sheet that is already loaded is kept, and this call
    // would then prove nothing about the texture passed in.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("frames/ui.plist", "frames/sheet.png"));
    EXPECT_NE(cache->findSpriteFrame("coin_01.png"), nullptr);
    size_t frames = cache->size();
    EXPECT_TRUE(cache->addSpriteFramesWithFile("frames/ui.plist")); // loaded already: kept as it is
    EXPECT_EQ(cache->size(), frames);
    cache->removeSpriteFrames();
    // The plist itself is fine here, so a missing texture alone must make the load fail. The next
    // line covers a missing plist.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("frames/ui.plist", "frames/none.png"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("frames/none.plist"));
}

TEST_F(SheetFiles, ParticleTextureIsFoundBesideItsPlist) {
    ParticleSystem* p = ParticleSystem::create("particles/bubble.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isBlendAdditive());
    EXPECT_EQ(p->getConfig().maxParticles, 30);
    // SetUp emptied the cache, so an entry under this key means that creating the particle system
    // loaded the texture.
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("particles/spark.png"), nullptr);
}
