/*
 * Paints small textures pixel by pixel, registers them as named sprite frames and a bitmap font,
 * and lays out a 960 by 640 scene that uses them with the engine's drawing nodes. The painters
 * share one helper that turns a colour function into a texture. The fish sheet and digit font go
 * into global caches, so they must be built before the nodes that look them up by name. The panel
 * and glow textures are passed directly to the nodes that share them.
 */
#include "DemoScene.h"

#include "engine/nodes/Animation.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LightningBolt.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

namespace eng {

namespace {

using Painter = std::function<Color4B(int x, int y)>;

// Calls the painter once per pixel, row by row, and packs the result as four bytes in red, green,
// blue, alpha order. The size_t cast comes first in the product so that the multiplication is not
// done in int.
Texture2D* paint(int w, int h, const Painter& p) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = p(x, y);
            uint8_t* d = &px[(static_cast<size_t>(y) * w + x) * 4];
            d[0] = c.r;
            d[1] = c.g;
            d[2] = c.b;
            d[3] = c.a;
        }
    return Texture2D::createWithPixels(px.data(), w, h);
}

// Clamps before the cast, because converting an out-of-range float to uint8_t is undefined. The
// fraction is cut off, not rounded: 300 gives 255, -3 gives 0 and 126.5 gives 126.
uint8_t u8(float v) { return static_cast<uint8_t>(std::min(255.f, std::max(0.f, v))); }

// A rounded panel with a gold rim and a darker corner notch, so stretched corners show at once.
Texture2D* panelTexture() {
    const int n = 60;
    const float radius = 16.f, rim = 5.f;
    return paint(n, n, [&](int x, int y) {
        // Clamping the pixel centre to the inner square from 16 to 44 gives the nearest point of
        // that square, and the distance to it describes a rounded rectangle. Pixel (0, 0) is about
        // 21.9 away, beyond the radius, and stays clear; pixel (30, 0) is 15.5 away and belongs to
        // the rim.
        float cx = std::min(std::max(x + 0.5f, radius), n - radius);
        float cy = std::min(std::max(y + 0.5f, radius), n - radius);
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d > radius)
            return Color4B(0, 0, 0, 0);
        // Fades the last pixel before the outline: at a distance of 15.5 the factor is 0.5, so the
        // rim is drawn there with alpha 127.
        float edge = std::min(1.f, radius - d);
        bool onRim = d > radius - rim || x < rim || y < rim || x >= n - rim || y >= n - rim;
        if (onRim)
            return Color4B(230, 180, 60, u8(255 * edge));
        float t = y / static_cast<float>(n);
        return Color4B(u8(30 + 40 * t), u8(80 + 60 * t), u8(150 + 60 * t), 235);
    });
}

Texture2D* glowTexture() {
    const int n = 64;
    return paint(n, n, [&](int x, int y) {
        // The radius is scaled so that 1 is the edge of the picture. Only alpha changes, falling
        // with the square of the remaining distance: halfway out it is 0.25 * 255, cut to 63.
        // Since it reaches zero at the edge, the square texture shows no border when drawn
        // additively.
        float r = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f) / (n / 2.f);
        float a = r >= 1.f ? 0.f : (1.f - r) * (1.f - r);
        return Color4B(255, 230, 150, u8(255 * a));
    });
}

Texture2D* dialTexture() {
    const int n = 96;
    return paint(n, n, [&](int x, int y) {
        float dx = x + 0.5f - n / 2.f, dy = y + 0.5f - n / 2.f;
        float r = std::hypot(dx, dy) / (n / 2.f);
        if (r > 1.f)
            return Color4B(0, 0, 0, 0);
        // Converts the remaining radius back to pixels, so that just the outermost pixel is
        // softened.
        float edge = std::min(1.f, (1.f - r) * n / 2.f);
        // Darkens the hub so that the sweep of a radial timer is easy to see against two tones.
        float inner = r < 0.55f ? 0.55f : 1.f;
        return Color4B(u8(80 * inner), u8(230 * inner), u8(120 * inner), u8(255 * edge));
    });
}

Texture2D* barTexture() {
    return paint(200, 24, [&](int x, int y) {
        float t = x / 200.f;
        bool rim = y < 2 || y >= 22;
        return rim ? Color4B(255, 255, 255, 255) : Color4B(u8(255 * t), u8(200 - 100 * t), 40, 255);
    });
}

// A little fish: orange body, tail swinging by `tail`, an eye facing right.
Color4B fishPixel(float u, float v, float tail) {
    // Coordinates run from 0 to 1 across the frame, whatever its pixel size. The body is an
    // ellipse around (0.58, 0.5) that reaches from u = 0.20 to 0.96; it is tested before the tail,
    // so it covers the tail's root where the two overlap.
    float bx = (u - 0.58f) / 0.38f, by = (v - 0.5f) / 0.36f;
    if (bx * bx + by * by <= 1.f) {
        float eye = std::hypot(u - 0.82f, v - 0.40f);
        if (eye < 0.05f)
            return Color4B(20, 20, 30, 255);
        float stripe = std::fabs(u - 0.55f) < 0.04f ? 0.7f : 1.f;
        return Color4B(u8(255 * stripe), u8((140 + 60 * v) * stripe), u8(40 * stripe), 255);
    }
    // Runs from 0 at the root (u = 0.24) to 1 at the tip (u = 0.02). Both the half-height and the
    // sideways shift grow with it, so the tail is a triangle that bends from its root: with tail =
    // 0.12 the tip is centred on v = 0.62 and spans 0.27 to 0.97.
    float tu = (0.24f - u) / 0.22f;
    if (tu >= 0.f && tu <= 1.f && std::fabs(v - 0.5f - tail * tu) < 0.35f * tu)
        return Color4B(255, 110, 30, 255);
    return Color4B(0, 0, 0, 0);
}

// A 256x128 sheet: four 64x40 fish frames; the last is stored turned clockwise (40x64).
void makeFishSheet() {
    // The swing passes through the middle twice, so playing the four frames in a loop moves the
    // tail back and forth without a jump.
    const float tails[4] = {-0.12f, 0.f, 0.12f, 0.f};
    Texture2D* sheet = paint(256, 128, [&](int x, int y) {
        // The upright frames start at x = 0, 66 and 132. The two clear columns between them keep a
        // filtered sample at one frame's edge from picking up its neighbour.
        for (int f = 0; f < 3; ++f)
            if (x >= f * 66 && x < f * 66 + 64 && y < 40)
                return fishPixel((x - f * 66 + 0.5f) / 64.f, (y + 0.5f) / 40.f, tails[f]);
        if (x >= 200 && x < 240 && y >= 0 && y < 64) {
            // Stored pixel (sx, sy) holds picture pixel (u = sy, v = h - 1 - sx).
            int sx = x - 200, sy = y;
            // The rightmost stored column (sx = 39) becomes the picture's top row (v = 0.5 / 40),
            // and the first stored row becomes its left edge. That is a clockwise quarter turn,
            // which the renderer has to undo.
            return fishPixel((sy + 0.5f) / 64.f, (39 - sx + 0.5f) / 40.f, tails[3]);
        }
        return Color4B(0, 0, 0, 0);
    });
    auto* cache = SpriteFrameCache::getInstance();
    for (int f = 0; f < 3; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "demo_fish_%02d.png", f + 1);
        cache->addSpriteFrame(SpriteFrame::createWithTexture(sheet, Rect(f * 66.f, 0, 64, 40)), name);
    }
    // The rectangle gives the size of the upright picture, 64 by 40, although the frame covers 40
    // by 64 on the sheet; the true flag marks the turn.
    cache->addSpriteFrame(
        SpriteFrame::createWithTexture(sheet, Rect(200, 0, 64, 40), true, Vec2::ZERO, Size(64, 40)),
        "demo_fish_04.png");
}

// Digits rendered with the system font into one page, described in the .fnt text format.
void makeDigitFont() {
    const std::string glyphs = "0123456789+,";
    TextStyle style;
    style.fontName = "DejaVuSans-Bold";
    style.fontSize = 30;
    style.fillColor = {255, 230, 90, 255};
    style.outlineColor = {120, 50, 0, 255};
    style.outlineWidth = 2;
    const int pageW = 512, pageH = 64;
    std::vector<uint8_t> page(static_cast<size_t>(pageW) * pageH * 4, 0);
    std::ostringstream fnt;
    // The glyph count is written before any glyph is rendered. It stays correct because one failed
    // glyph abandons the whole font instead of being skipped.
    fnt << "info face=\"DemoDigits\" size=30\ncommon lineHeight=40 base=32 scaleW=" << pageW
        << " scaleH=" << pageH
        << " pages=1\npage id=0 file=\"demo_digits.png\"\nchars count=" << glyphs.size() << "\n";
    int x = 0;
    for (char c : glyphs) {
        RasterizedText t;
        if (!TextRasterizer::rasterize(std::string(1, c), style, t))
            return;
        // The limits on pageW and pageH keep the copy inside the page buffer when a glyph is
        // taller than the page or runs past its right side.
        for (int yy = 0; yy < t.height && yy < pageH; ++yy)
            for (int xx = 0; xx < t.width && x + xx < pageW; ++xx)
                for (int k = 0; k < 4; ++k)
                    page[(static_cast<size_t>(yy) * pageW + x + xx) * 4 + k] =
                        t.rgba[(static_cast<size_t>(yy) * t.width + xx) * 4 + k];
        // The cast prints the character code, 48 for '0', where a plain char would print the digit
        // itself. The advance is three less than the glyph's width, so neighbouring digits overlap
        // slightly and their outlines close up.
        fnt << "char id=" << static_cast<int>(c) << " x=" << x << " y=0 width=" << t.width
            << " height=" << t.height << " xoffset=0 yoffset=0 xadvance=" << t.width - 3 << " page=0\n";
        // Leaves two clear columns between glyphs on the page, as on the fish sheet.
        x += t.width + 2;
    }
    BitmapFont* font = BitmapFont::createWithText(fnt.str(), "demo_digits.fnt");
    if (!font)
        return;
    // The page is supplied from memory, so the png named in the description does not have to
    // exist.
    font->setPageTexture(0, Texture2D::createWithPixels(page.data(), pageW, pageH));
    // The key must match the name that the label asks for later.
    BitmapFont::addToCache("demo_digits.fnt", font);
}

// The anchor is the top middle, so the text is centred on the given point and hangs below it.
Label* caption(const std::string& text, const Vec2& at) {
    Label* l = Label::createWithSystemFont(text, "", 15);
    l->setTextColor({200, 220, 255, 255});
    l->setAnchorPoint(Vec2(0.5f, 1.f));
    l->setPosition(at);
    return l;
}

} // namespace

Scene* createDemoScene() {
    // Both calls fill caches that later lines read by name: the sprites look up "demo_fish_01.png"
    // and its siblings, and the digit label looks up "demo_digits.fnt".
    makeFishSheet();
    makeDigitFont();
    Texture2D* panel = panelTexture();
    Texture2D* glow = glowTexture();

    Scene* scene = Scene::create();
    Node* sea = Node::create();
    // The negative order puts the whole background subtree behind the nodes added with the default
    // order. Inside it, the dark band is added second and so draws over the blue layer.
    scene->addChild(sea, -10);
    sea->addChild(ColorLayer::create(Color4B(12, 44, 86, 255), 960, 640));
    ColorLayer* deep = ColorLayer::create(Color4B(0, 10, 30, 200), 960, 220);
    sea->addChild(deep);

    // Text: outlined title, Chinese, and a wrapped block in a fixed box.
    Label* title = Label::createWithSystemFont("Reef Shot", "DejaVuSans-Bold", 48);
    title->enableOutline(Color4B(255, 125, 0, 255), 4);
    title->setAnchorPoint(Vec2(0, 1));
    title->setPosition(Vec2(24, 624));
    scene->addChild(title);
    Label* chinese = Label::createWithSystemFont("恭喜获得 1000 金币", "", 30);
    chinese->enableOutline(Color4B(20, 40, 120, 255), 3);
    chinese->setTextColor({255, 240, 120, 255});
    chinese->setAnchorPoint(Vec2(0, 1));
    chinese->setPosition(Vec2(26, 556));
    scene->addChild(chinese);
    // This translucent box has the same corner and size as the fixed label below, so text that
    // leaves its bounds is visible. Change the two together.
    ColorLayer* box = ColorLayer::create(Color4B(255, 255, 255, 40), 300, 110);
    box->setPosition(Vec2(24, 390));
    scene->addChild(box);
    Label* wrapped =
        Label::createWithSystemFont("Centred text wraps inside a fixed box.\nA line break starts a new line.",
                                    "", 18, Size(300, 110), TextHAlignment::Center, TextVAlignment::Center);
    wrapped->setTextColor({249, 255, 77, 255});
    wrapped->setAnchorPoint(Vec2(0, 0));
    wrapped->setPosition(Vec2(24, 390));
    scene->addChild(wrapped);
    scene->addChild(caption("label: wrap + centre", Vec2(174, 385)));

    // Nine-patches: original size, stretched, and squeezed below its caps.
    const Size sizes[3] = {Size(60, 60), Size(220, 110), Size(30, 24)};
    const Vec2 spots[3] = {Vec2(410, 560), Vec2(580, 560), Vec2(740, 560)};
    for (int i = 0; i < 3; ++i) {
        NinePatchSprite* n =
            NinePatchSprite::createWithSpriteFrame(SpriteFrame::createWithTexture(panel, Rect(0, 0, 60, 60)));
        n->setPreferredSize(sizes[i]);
        n->setPosition(spots[i]);
        scene->addChild(n);
    }
    scene->addChild(caption("nine-patch: 60, 220x110, 30x24", Vec2(580, 495)));

    // A control button on the same nine-patch.
    Label* start = Label::createWithSystemFont("Start", "DejaVuSans-Bold", 26);
    start->enableOutline(Color4B(60, 30, 0, 255), 2);
    ControlButton* button = ControlButton::create(
        start,
        NinePatchSprite::createWithSpriteFrame(SpriteFrame::createWithTexture(panel, Rect(0, 0, 60, 60))));
    button->setPreferredSize(Size(170, 60));
    button->setPosition(Vec2(860, 560));
    scene->addChild(button);

    // Sprites from the sheet: plain, trimmed-free frames, the rotated one, flipped, tinted, animated.
    for (int i = 0; i < 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "demo_fish_%02d.png", i + 1);
        Sprite* fish = Sprite::createWithSpriteFrameName(name);
        // The fish stand at x = 420, 500, 580 and 660, and the flipped one continues the row at
        // 740.
        fish->setPosition(Vec2(420 + i * 80.f, 420));
        scene->addChild(fish);
    }
    Sprite* flipped = Sprite::createWithSpriteFrameName("demo_fish_01.png");
    flipped->setFlippedX(true);
    flipped->setPosition(Vec2(740, 420));
    flipped->setColor(Color3B(120, 255, 160));
    scene->addChild(flipped);
    Sprite* swimmer = Sprite::createWithSpriteFrameName("demo_fish_01.png");
    swimmer->setPosition(Vec2(840, 420));
    swimmer->setScale(1.5f);
    swimmer->setRotation(-20.f);
    Animation* swim = Animation::create();
    for (int i = 1; i <= 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "demo_fish_%02d.png", i);
        swim->addSpriteFrameWithName(name);
    }
    // Four frames of 0.1 s make a cycle of 0.4 s, which the action below repeats for as long as it
    // runs.
    swim->setDelayPerUnit(0.1f);
    swimmer->runAction(RepeatForever::create(Animate::create(swim)));
    scene->addChild(swimmer);
    scene->addChild(caption("sprites: frames 1-3, rotated 4, flipped, animated", Vec2(620, 385)));

    // Additive glow over the dark band, and an additive particle fountain.
    for (int i = 0; i < 3; ++i) {
        Sprite* g = Sprite::createWithTexture(glow);
        g->setBlendMode(BlendMode::Additive);
        // At double scale each glow is 128 wide but only 50 from the next, so they overlap and the
        // sums of additive blending can be seen.
        g->setScale(2.f);
        g->setPosition(Vec2(90 + i * 50.f, 120));
        scene->addChild(g);
    }
    scene->addChild(caption("additive glow", Vec2(140, 40)));
    // At the average speed and life, a bubble sent straight up rises about 120 * 1.6 - 0.5 * 40 *
    // 1.6 * 1.6 = 141 points. The end colour has zero alpha, so bubbles fade out instead of
    // vanishing at full strength.
    ParticleConfig bubbles;
    bubbles.maxParticles = 120;
    bubbles.life = 1.6f;
    bubbles.lifeVar = 0.4f;
    bubbles.angle = 90.f;
    bubbles.angleVar = 25.f;
    bubbles.speed = 120.f;
    bubbles.speedVar = 30.f;
    bubbles.gravity = Vec2(0, -40.f);
    bubbles.startSize = 26.f;
    bubbles.startSizeVar = 8.f;
    bubbles.endSize = 6.f;
    bubbles.startColor = Color4F(0.5f, 0.8f, 1.f, 1.f);
    bubbles.endColor = Color4F(0.2f, 0.4f, 1.f, 0.f);
    bubbles.additive = true;
    ParticleSystem* fountain = ParticleSystem::createWithConfig(bubbles, glow);
    fountain->setPosition(Vec2(300, 30));
    scene->addChild(fountain);

    // Progress timers: half a clockwise dial, a quarter counter-clockwise, a bar at 70 percent.
    ProgressTimer* dial = ProgressTimer::create(Sprite::createWithTexture(dialTexture()));
    dial->setPercentage(50.f);
    dial->setPosition(Vec2(470, 130));
    scene->addChild(dial);
    ProgressTimer* reversed = ProgressTimer::create(Sprite::createWithTexture(dialTexture()));
    reversed->setReverseDirection(true);
    reversed->setPercentage(25.f);
    reversed->setPosition(Vec2(580, 130));
    scene->addChild(reversed);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(barTexture()));
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint pins the left edge and the change rate lets only the width vary, so 70 percent
    // shows the first 140 of the 200 columns at full height.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(70.f);
    bar->setPosition(Vec2(525, 50));
    scene->addChild(bar);
    scene->addChild(caption("radial 50%, reversed 25%, bar 70%", Vec2(525, 30)));

    // Bitmap font, and a lightning bolt caught mid-flash.
    Label* digits = Label::createWithBMFont("demo_digits.fnt", "+1,234\n56789", TextHAlignment::Right);
    digits->setPosition(Vec2(840, 300));
    scene->addChild(digits);
    // No flash action is run on the bolt, so nothing here makes it fade or change shape.
    LightningBolt* bolt = LightningBolt::create(Vec2(680, 200), Vec2(920, 90));
    scene->addChild(bolt);
    scene->addChild(caption("bitmap font (right aligned), lightning", Vec2(820, 240)));
    return scene;
}

} // namespace eng
