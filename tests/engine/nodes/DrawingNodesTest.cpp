/*
 * Puts drawing nodes into the fixture's running scene, steps whole frames and reads back what the
 * renderer recorded: draw calls, triangles and batches. Where the pixels themselves matter, a
 * sprite is drawn straight into an offscreen SdlRenderer and read back. Label tests count how
 * often text is rasterised, and the action tests sample a node's state at chosen frame numbers.
 * Those numbers assume 60 frames a second with the first frame at time zero, so frame n shows the
 * state at (n - 1) / 60 s.
 */
#include "NodeFixture.h"

#include "engine/base/Log.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LightningBolt.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/ActionComposite.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

// Collects log lines for as long as it lives. The sink holds this object's address, so it must
// stay where it was made, and the destructor has to unhook it. It resets the sink to null and does
// not bring back an earlier one, so captures cannot be nested.
struct NodeLogCapture {
    NodeLogCapture() {
        setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~NodeLogCapture() { setLogSink(nullptr); }
    // Counts lines, not occurrences: a line naming the text twice still adds one.
    int mentioning(const std::string& what) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(what) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

// Makes a texture of one colour from four bytes a pixel in r, g, b, a order, so 32x32 takes 4096
// bytes. The cast comes before the multiplication so that the size is worked out in size_t.
Texture2D* solid(int w, int h, Color4B c) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Texture2D::createWithPixels(px.data(), w, h);
}

using DrawingNodes = RunningScene;

} // namespace

TEST_F(DrawingNodes, MissingResourcesLogOnceAndDrawNothing) {
    // Installed before the nodes are made, so lines logged during creation are counted too.
    NodeLogCapture log;
    Sprite* fromFile = Sprite::create("image/no_such_image.png");
    Sprite* fromFrame = Sprite::createWithSpriteFrameName("no_such_frame.png");
    NinePatchSprite* patch = NinePatchSprite::create("image/no_such_image.png");
    Label* bitmap = Label::createWithBMFont("fonts/no_such_font.fnt", "123");
    ParticleSystem* particles = ParticleSystem::create("particles/no_such.plist");
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromFrame, nullptr);
    ASSERT_NE(patch, nullptr);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(particles, nullptr);
    for (Node* n : std::vector<Node*>{fromFile, fromFrame, patch, bitmap, particles})
        m_scene->addChild(n);
    fromFrame->setSpriteFrame("no_such_frame.png"); // asked again: no second line
    frames(3);
    EXPECT_EQ(m_renderer->getLastFrameStats().triangles, 0);
    // The sprite and the nine-patch both ask for this file, so one line in all means the failure
    // is remembered across node kinds.
    EXPECT_EQ(log.mentioning("no_such_image.png"), 1);
    EXPECT_EQ(log.mentioning("no_such_frame.png"), 1);
    EXPECT_EQ(log.mentioning("no_such_font.fnt"), 1);
    EXPECT_EQ(log.mentioning("no_such.plist"), 1);
    EXPECT_EQ(particles->getParticleCount(), 0u);
}

TEST_F(DrawingNodes, SpritesFromOneTextureDrawInOneBatchWhateverTheirFrames) {
    Texture2D* sheet = solid(64, 64, {255, 0, 0, 255});
    for (int i = 0; i < 20; ++i) {
        // The frames cycle through four places on the sheet, at x 0, 16, 32 and 48, and the odd
        // ones are marked as stored rotated. Neither difference may split the batch.
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(
            sheet, Rect((i % 4) * 16.f, 0, 16, 16), i % 2 == 1, Vec2::ZERO, Size(16, 16)));
        s->setPosition(Vec2(20.f + i * 30.f, 300));
        m_scene->addChild(s);
    }
    // The same texture with another blend mode has to break the batch, which gives the second draw
    // call.
    Sprite* glow = Sprite::createWithTexture(sheet);
    glow->setBlendMode(BlendMode::Additive);
    glow->setPosition(Vec2(500, 500));
    m_scene->addChild(glow);
    frames(1);
    EXPECT_EQ(m_renderer->getLastFrameStats().drawCalls, 2);
    // Twenty sprites and the glow make 21 quads of two triangles each.
    EXPECT_EQ(m_renderer->getLastFrameStats().triangles, 42);
}

TEST(SpriteDrawing, RotatedFrameIsDrawnUprightByTheSoftwareRenderer) {
    // A 20x10 picture: left half red, right half blue, stored turned clockwise as 10x20 (red on top).
    std::vector<uint8_t> px(10 * 20 * 4, 255);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) {
            uint8_t* p = &px[(y * 10 + x) * 4];
            p[0] = y < 10 ? 255 : 0;
            p[1] = 0;
            p[2] = y < 10 ? 0 : 255;
        }
    Texture2D* tex = Texture2D::createWithPixels(px.data(), 10, 20);
    // The rect gives the upright size, 20x10, while the rotated flag says the pixels lie in the
    // texture as 10x20.
    Sprite* s = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(tex, Rect(0, 0, 20, 10), true, Vec2::ZERO, Size(20, 10)));
    // With the anchor in the corner and an identity transform, the sprite covers the 20x10 target
    // exactly, one unit to a pixel.
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    auto r = SdlRenderer::createOffscreen(20, 10);
    r->setDesignSize(Size(20, 10));
    r->beginFrame({0, 0, 0, 255});
    s->draw(*r, AffineTransform::IDENTITY);
    r->endFrame();
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    ASSERT_TRUE(r->readPixels(out, w, h));
    // Samples row 5 at x 2 and x 17, well away from the colour border at x 10. A frame drawn
    // without turning it back would have its border running across instead, and one turned the
    // wrong way would swap the colours.
    EXPECT_EQ(out[(5 * 20 + 2) * 4 + 0], 255);  // left: red
    EXPECT_EQ(out[(5 * 20 + 17) * 4 + 2], 255); // right: blue
    EXPECT_EQ(out[(5 * 20 + 17) * 4 + 0], 0);
}

TEST_F(DrawingNodes, LabelRendersItsTextOnlyWhenSomethingChanges) {
    Label* l = Label::createWithSystemFont("1000", "", 20);
    m_scene->addChild(l);
    frames(2);
    // The baseline is taken after two frames, so the label's first rendering is not counted as a
    // change.
    int renders = l->getRenderCount();
    frames(5);
    // Setting the text and colour it already has must not count as a change.
    l->setString("1000");
    l->setTextColor(l->getTextColor());
    EXPECT_EQ(l->getRenderCount(), renders);
    float narrow = l->getContentSize().width;
    l->setString("1000000");
    // No frame runs between the change and this check, so the label cannot be waiting for the next
    // draw to render.
    EXPECT_EQ(l->getRenderCount(), renders + 1);
    EXPECT_GT(l->getContentSize().width, narrow);
    l->enableOutline(Color4B(255, 125, 0, 255), 8);
    EXPECT_EQ(l->getRenderCount(), renders + 2);
}

// A number label draws its digits from a strip made once per style: later numbers rasterise
// nothing, take the width the whole text would have, and any other text still renders as usual.
TEST_F(DrawingNodes, NumberLabelDrawsChangingDigitsWithoutRasterising) {
    Label* number = Label::createWithSystemFont("1000", "", 20);
    number->setNumberGlyphs(true);
    m_scene->addChild(number);
    frames(2);
    // Read after two frames, so the making of the digit strip is already behind the baseline.
    const long before = TextRasterizer::rasterizedSoFar();
    struct Case {
        const char* text;
        // Whether this text has to be rasterised whole. Digits, spaces and the signs used in
        // numbers come from the strip; a letter or an empty text leaves it, and 42 shows that the
        // strip is still there afterwards.
        bool rasterises;
    } cases[] = {{"999", false}, {"-12,345.6", false}, {"1 / 2: 3+4", false},
                 {"x2", true},   {"", true},           {"42", false}};
    long expected = before;
    for (const Case& c : cases) {
        number->setString(c.text);
        frames(1);
        // A running total: over the six cases it stands at 0, 0, 0, 1, 2 and 2 above the baseline.
        expected += c.rasterises ? 1 : 0;
        EXPECT_EQ(TextRasterizer::rasterizedSoFar(), expected) << "\"" << c.text << "\"";
    }

    // Serves only for measuring and never joins the scene, so the single batch below belongs to
    // the number label.
    Label* plain = Label::createWithSystemFont("9876543210", "", 20);
    number->setString("9876543210");
    EXPECT_NEAR(number->getContentSize().width, plain->getContentSize().width, 1.f);
    EXPECT_EQ(number->getContentSize().height, plain->getContentSize().height);
    frames(1);
    ASSERT_EQ(m_renderer->getBatches().size(), 1u);
    EXPECT_EQ(m_renderer->getBatches()[0].indexCount, 10 * 6) << "one quad a digit, in one batch";

    // A new baseline is needed because the plain label rasterised its own text in between.
    const long drawn = TextRasterizer::rasterizedSoFar();
    number->enableOutline(Color4B(0, 0, 0, 255), 2);
    EXPECT_EQ(TextRasterizer::rasterizedSoFar(), drawn + 1) << "an outline needs the whole text";
}

// A dialog built a second time shows the pictures its labels made the first time; a shown label
// that changes draws into its own texture, never into the picture another label still shows.
TEST_F(DrawingNodes, LabelsBuiltAgainShareTheirPictureUntilOneChanges) {
    auto build = [] {
        Label* l = Label::createWithSystemFont("Daily reward", "", 22);
        l->enableOutline(Color4B(0, 0, 0, 255), 2);
        return l;
    };
    Label* first = build();
    EXPECT_GT(first->getRenderCount(), 0);
    Label* again = build();
    EXPECT_EQ(again->getRenderCount(), 0) << "built from the pictures the first one made";
    EXPECT_EQ(again->getContentSize().width, first->getContentSize().width);
    first->setPosition(200, 200);
    again->setPosition(600, 200);
    // The order of adding matters: the first label draws first, so its texture is shown[0] below.
    m_scene->addChild(first);
    m_scene->addChild(again);
    frames(2);

    const int made = first->getRenderCount();
    first->setString("Daily reward claimed");
    EXPECT_EQ(first->getRenderCount(), made + 1);
    frames(1);
    std::vector<const Texture2D*> shown;
    for (const NullRenderer::Batch& b : m_renderer->getBatches())
        if (b.texture)
            shown.push_back(b.texture);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
    // The longer text makes the changed label's picture the wider one, so the narrower second
    // picture must be the old one.
    EXPECT_LT(shown[1]->getPixelsWide(), shown[0]->getPixelsWide()) << "the unchanged label kept its picture";
    EXPECT_EQ(again->getRenderCount(), 0);
}

TEST_F(DrawingNodes, ProgressActionsMoveThePercentage) {
    ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(solid(32, 32, {0, 255, 0, 255})));
    m_scene->addChild(t);
    t->runAction(ProgressFromTo::create(1.f, 100.f, 0.f));
    // Frame 31 is 0.5 s into a one-second run from 100 to 0. The tolerance of 2 covers one frame's
    // step of about 1.7.
    frames(31);
    EXPECT_NEAR(t->getPercentage(), 50.f, 2.f);
    frames(40);
    EXPECT_EQ(t->getPercentage(), 0.f);
    // Starts from the current value, which the first action left at exactly 0.
    t->runAction(ProgressTo::create(0.5f, 80.f));
    frames(40);
    EXPECT_EQ(t->getPercentage(), 80.f);
    // Values above the range are clamped to 100.
    t->setPercentage(250.f);
    EXPECT_EQ(t->getPercentage(), 100.f);
}

TEST_F(DrawingNodes, LightningFlashRegeneratesTheBoltAndFadesOut) {
    LightningBolt* bolt = LightningBolt::create(Vec2(100, 100), Vec2(500, 300));
    m_scene->addChild(bolt);
    EXPECT_EQ(bolt->getPath().front(), Vec2(100, 100));
    EXPECT_EQ(bolt->getPath().back(), Vec2(500, 300));
    // A copy, so that it still holds the old points once the bolt has been regenerated.
    std::vector<Vec2> first = bolt->getPath();
    // One second of flashes of 0.25 s, or 15 frames each. The checks fall on frame 2, just after
    // the start, frame 14, just before the first flash ends, and frame 17, early in the second.
    bolt->runAction(LightningFlash::create(1.f, 0.25f));
    frames(2);
    EXPECT_GT(bolt->getOpacity(), 200);
    frames(12); // near the end of the first flash
    EXPECT_LT(bolt->getOpacity(), 60);
    frames(3); // second flash: a new bolt at full strength
    EXPECT_GT(bolt->getOpacity(), 150);
    EXPECT_NE(bolt->getPath(), first);
    frames(60);
    EXPECT_EQ(bolt->getOpacity(), 0);
}

TEST_F(DrawingNodes, AnimateStepsThroughTheFrames) {
    Texture2D* sheet = solid(64, 16, {255, 255, 255, 255});
    std::vector<SpriteFrame*> list;
    for (int i = 0; i < 4; ++i)
        list.push_back(SpriteFrame::createWithTexture(sheet, Rect(i * 16.f, 0, 16, 16)));
    Animation* a = Animation::createWithSpriteFrames(list, 0.1f);
    EXPECT_FLOAT_EQ(a->getDuration(), 0.4f);
    Sprite* s = Sprite::createWithSpriteFrame(list[0]);
    m_scene->addChild(s);
    Animate* animate = Animate::create(a);
    s->runAction(animate);
    // The first frame runs at time zero, so it still shows the first picture.
    frames(1);
    EXPECT_EQ(s->getSpriteFrame(), list[0]);
    frames(13); // 0.22 s in
    // 0.22 s at 0.1 s a picture is 2.2 steps, which is index 2.
    EXPECT_EQ(s->getSpriteFrame(), list[2]);
    // Frame 34 is at 0.55 s, past the animation's 0.4 s.
    frames(20);
    EXPECT_EQ(s->getSpriteFrame(), list[3]); // stays on the last frame
}
