/*
 * Builds the help as one modal panel, with a column of control texts on the left and a grid of
 * fish on the right. toggle finds an open help by its tag and closes it, or creates one and shows
 * it above the scene's other children. init creates the panel first, because the section and guide
 * builders add their nodes to m_panel. Section labels get only their x when created; layOutColumn
 * sets their heights, once in init and again after each visit. onEnter and onExit pair one hold of
 * the game clock with one release.
 */
#include "ui/HelpLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/LocalText.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "ui/CommonScene.h"
#include "ui/FishGuide.h"
#include "ui/GameButtons.h"
#include "ui/GamePropGive.h"
#include "ui/HudModal.h"
#include "ui/LayerOrder.h"

namespace {
eng::Label* text(const std::string& s, float size, const eng::Color3B& color) {
    eng::Label* l = eng::Label::createWithSystemFont(s, "", size);
    l->setColor(color);
    return l;
}

eng::Color3B chanceColor(fishguide::Chance c) {
    switch (c) {
    case fishguide::Chance::High:
        return eng::Color3B(120, 240, 120);
    case fishguide::Chance::Medium:
        return eng::Color3B(255, 220, 90);
    case fishguide::Chance::Low:
        break;
    }
    // Low leaves the switch to end here, so a value outside the three cases gets this colour too.
    return eng::Color3B(255, 140, 100);
}

// The title scene loads only the first fish sheets; the help may be opened before the rest.
eng::SpriteFrame* fishFrame(const fishguide::Row& row) {
    // The cache is asked first, and the fish's sheet is loaded only on a miss. The second lookup
    // can still give null, which addFishGuide checks for.
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    if (eng::SpriteFrame* f = frames->findSpriteFrame(row.frame))
        return f;
    char plist[48], png[48];
    std::snprintf(plist, sizeof plist, "animation/fish_%4d.plist", row.kind);
    std::snprintf(png, sizeof png, "animation/fish_%4d.png", row.kind);
    frames->addSpriteFramesWithFile(plist, png);
    return frames->findSpriteFrame(row.frame);
}
// A swimming frame leaves room for the fins' beat: shown still and small, only what is drawn counts,
// or a wide-winged fish (the manta ray) shrinks to a speck in the middle of its frame.
void trimToDrawn(eng::Sprite* sprite, const eng::SpriteFrame* frame) {
    // Scans the frame's part of the sheet for the smallest box holding all drawn pixels and shows
    // only that box. A frame that is stored rotated, can't be decoded or has nothing drawn leaves
    // the sprite whole.
    eng::Texture2D* texture = frame->getTexture();
    if (!texture || frame->isRotated() || !texture->decode())
        return;
    const eng::PixelBuffer& px = texture->getPixels();
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    const eng::Rect r = frame->getRect();
    // The frame is clipped to the texture, and the buffer must hold four bytes for each pixel; the
    // scan below indexes it without further checks.
    const int x0 = std::max(0, static_cast<int>(r.origin.x)), y0 = std::max(0, static_cast<int>(r.origin.y));
    const int x1 = std::min(tw, static_cast<int>(r.origin.x + r.size.width));
    const int y1 = std::min(th, static_cast<int>(r.origin.y + r.size.height));
    if (px.size() < static_cast<size_t>(tw) * th * 4 || x1 <= x0 || y1 <= y0)
        return;
    // The box starts inside out, so the first drawn pixel sets all four edges. If there is none,
    // maxX stays below minX, which the test after the loops relies on.
    int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
    // The fourth byte of a pixel is its alpha; values up to 24 of 255 count as empty, so a faint
    // fringe does not widen the box.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (px[(static_cast<size_t>(y) * tw + x) * 4 + 3] > 24) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < minX)
        return;
    // Both edges are drawn pixels, hence the + 1: columns 30 to 69 are 40 wide.
    sprite->setTextureRect(eng::Rect(static_cast<float>(minX), static_cast<float>(minY),
                                     static_cast<float>(maxX - minX + 1),
                                     static_cast<float>(maxY - minY + 1)));
}
} // namespace

HelpLayer* HelpLayer::create() { return eng::createAutoreleased<HelpLayer>(); }

HelpLayer* HelpLayer::toggle() {
    CommonScene* scene = hudui::runningScene();
    if (!scene)
        return nullptr;
    // The cast also covers a tag that is not found, since a null child stays null.
    if (auto* open = dynamic_cast<HelpLayer*>(scene->getChildByTag(kTag))) {
        open->close();
        return nullptr;
    }
    HelpLayer* layer = create();
    if (!layer)
        return nullptr;
    // Above everything the scene shows now (the title's bubbles float at 1000), like a layer
    // opened last should be.
    int z = layerorder::kHelpMinZ;
    // Ends one above the highest child but never under kHelpMinZ: a child at 1000 puts the help at
    // 1001 or higher.
    for (eng::Node* child : scene->getChildren())
        z = std::max(z, child->getLocalZOrder() + 1);
    hudui::showModalOn(scene, layer, z, kTag);
    return layer;
}

bool HelpLayer::init() {
    if (!CommonLayer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::ColorLayer* dim = hudui::addDimmer(this);

    // A 960x640 window gives a panel of 912 by 600; from 1108 wide on, the width stays at 1060.
    const float pw = std::min(win.width - 48.f, 1060.f), ph = win.height - 40.f;
    eng::Node* panel = eng::NinePatchSprite::create("bg_dikuang.png");
    // The cast fails when the art is missing. The plain node that takes its place has the same
    // size, so all positions below still hold.
    if (auto* patch = dynamic_cast<eng::NinePatchSprite*>(panel)) {
        const eng::Size img = patch->getOriginalSize();
        // Only the single pixel row and column in the middle stretch, so the frame's corners and
        // border keep their shape.
        patch->setCapInsets(eng::Rect(img.width / 2, img.height / 2, 1, 1));
        patch->setPreferredSize(eng::Size(pw, ph));
    } else {
        panel = eng::Node::create();
        panel->setContentSize(eng::Size(pw, ph));
    }
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    panel->setPosition(win.width / 2, win.height / 2);
    panel->setName("help panel");
    dim->addChild(panel);
    m_panel = panel;

    eng::Label* title = text(localText("help_title"), 34, eng::Color3B(255, 214, 64));
    title->enableOutline(eng::Color4B(120, 50, 0, 255), 4);
    title->setPosition(pw / 2, ph - 34);
    GamePropGive::fitWidth(title, pw - 120);
    panel->addChild(title, 10);
    if (ZqGameButton* close = gamebuttons::fromFile("guanbi_01.png", [this]() { this->close(); })) {
        close->setPosition(pw - 15, ph - 15);
        close->setName("close");
        panel->addChild(close, 10);
    }

    eng::Label* paused = text(localText("help_paused"), 14, eng::Color3B(190, 210, 235));
    paused->setPosition(pw / 2, 24);
    paused->setName("help_paused");
    GamePropGive::fitWidth(paused, pw - 60);
    m_panel->addChild(paused, 10);

    const float margin = 24.f, top = ph - 70.f;
    // A 912 panel gives the column 291.84; a 1060 panel would give 339.2 and is held at 320.
    const float controlsWidth = std::min(320.f, pw * 0.32f);
    m_columnTop = top;
    addSection("help_controls", {"help_mouse", "help_esc", "help_keys"}, margin, controlsWidth, 15);
    addSection("help_screen", {"help_powerups", "help_bet", "help_energy", "help_tasks", "help_countdown"},
               margin, controlsWidth, 14);
    layOutColumn();
    // On a 1060 panel the guide starts at 364 and is 672 wide, so it ends at 1036, the same 24
    // from the right edge as the column is from the left.
    addFishGuide(margin + controlsWidth + 20.f, top, pw - margin * 2 - controlsWidth - 20.f, 40.f);
    return true;
}

void HelpLayer::onEnter() {
    CommonLayer::onEnter();
    // The flag makes a repeated call hold the clock once, and lets onExit release only a hold this
    // layer has taken.
    if (!m_holdingClock) {
        eng::Clock::hold();
        m_holdingClock = true;
    }
}

void HelpLayer::onExit() {
    if (m_holdingClock) {
        eng::Clock::release();
        m_holdingClock = false;
    }
    CommonLayer::onExit();
}

void HelpLayer::addSection(const char* heading, std::initializer_list<const char*> keys, float x, float width,
                           float size) {
    eng::Label* head = text(localText(heading), 20, eng::Color3B(255, 214, 64));
    head->setAnchorPoint(eng::Vec2(0, 1));
    head->setPositionX(x);
    m_panel->addChild(head, 10);
    // Each entry keeps the gap above its label: none over the first heading, 12 over a later one.
    m_column.emplace_back(head, m_column.empty() ? 0.f : 12.f);
    for (const char* key : keys) {
        eng::Label* line = text(localText(key), size, eng::Color3B(235, 245, 255));
        // The width is fixed and the height left open, so the text wraps to as many lines as it
        // needs; layOutColumn reads the height that results.
        line->setDimensions(width, 0);
        line->setAnchorPoint(eng::Vec2(0, 1));
        line->setPositionX(x);
        line->setName(key);
        m_panel->addChild(line, 10);
        m_column.emplace_back(line, 6.f);
    }
    // Counts back over the lines just added: after the first section the column holds 4 entries, 3
    // of them lines, so entry 1 is changed. `keys` must not be empty, or the index would be one
    // past the end.
    m_column[m_column.size() - keys.size()].second = 8.f; // the first line under its heading
}

void HelpLayer::layOutColumn() {
    // Labels hang from their top edge, so y runs downwards. From a top of 530, a heading 24 high
    // leaves 506, and the first line, with its gap of 8, goes to 498.
    float y = m_columnTop;
    for (auto& [label, gap] : m_column) {
        y -= gap;
        label->setPosition(label->getPositionX(), y);
        y -= label->getContentSize().height;
    }
}

void HelpLayer::visit(eng::Renderer& renderer, const eng::AffineTransform& parentTransform) {
    CommonLayer::visit(renderer, parentTransform);
    // Heights are counted from m_columnTop each time, not from the old positions, so repeated
    // calls do not make the column drift. A change made here shows at the next draw.
    layOutColumn();
}

void HelpLayer::addFishGuide(float x, float top, float width, float bottom) {
    eng::Label* head = text(localText("help_fish"), 22, eng::Color3B(255, 214, 64));
    head->setAnchorPoint(eng::Vec2(0, 1));
    head->setPosition(x, top);
    m_panel->addChild(head, 10);
    eng::Label* legend = text(localText("help_legend"), 15, eng::Color3B(190, 210, 235));
    legend->setAnchorPoint(eng::Vec2(1, 1));
    legend->setPosition(x + width, top - 4);
    // The legend shares its row with the heading and may fill what that leaves, less a gap of 20.
    GamePropGive::fitWidth(legend, width - head->getContentSize().width - 20);
    m_panel->addChild(legend, 10);

    const std::vector<fishguide::Row> rows = fishguide::rows();
    // Without rows, `lines` would be 0 and the cell height below would divide by it.
    if (rows.empty())
        return;
    const int columns = width >= 720.f ? 3 : 2;
    // Rounded up so that no fish is left over: 25 rows in 2 columns give 13 lines, the last column
    // holding 12.
    const int lines = static_cast<int>(std::ceil(rows.size() / static_cast<float>(columns)));
    const float gridTop = top - 36.f;
    // The rows share the height between gridTop and bottom. With 494 and 40, 13 lines get about
    // 34.9 each, while 5 lines would get 90.8 and are held at 64.
    const float cellW = width / columns, cellH = std::min(64.f, (gridTop - bottom) / lines);
    const float pictureW = std::min(84.f, cellW * 0.36f), pictureH = cellH - 8.f;
    for (size_t i = 0; i < rows.size(); ++i) {
        const fishguide::Row& row = rows[i];
        // Column by column, so the list reads top to bottom from the cheapest fish.
        const int c = static_cast<int>(i) / lines, r = static_cast<int>(i) % lines;
        const float cx = x + c * cellW, cy = gridTop - r * cellH - cellH / 2;
        // A pale pool behind every picture: dark fish (the killer whale) vanish on the navy panel.
        eng::ColorLayer* pool =
            eng::ColorLayer::create(eng::Color4B(150, 200, 240, 70), pictureW + 4.f, pictureH + 2.f);
        // The pool reaches 2 past the picture's box on the left and right and 1 above and below;
        // order 9 keeps it behind the fish at 10.
        pool->setPosition(cx - 2.f, cy - pictureH / 2 - 1.f);
        m_panel->addChild(pool, 9);
        if (eng::SpriteFrame* frame = fishFrame(row)) {
            eng::Sprite* fish = eng::Sprite::createWithSpriteFrame(frame);
            trimToDrawn(fish, frame);
            const eng::Size fs = fish->getContentSize();
            // At least 1, so that a picture without size does not divide by zero.
            const float w = std::max(1.f, fs.width), h = std::max(1.f, fs.height);
            // The art swims upwards; turned a quarter it swims to the right, into its text. A fish
            // wider than long (the manta ray) stays as drawn, or it would shrink to a speck.
            const float turned = std::min(pictureW / h, pictureH / w),
                        upright = std::min(pictureW / w, pictureH / h);
            if (turned >= upright)
                fish->setRotation(90.f);
            fish->setScale(std::min(std::max(turned, upright), 1.5f)); // small art may grow a little
            fish->setPosition(cx + pictureW / 2, cy);
            fish->setName("fish picture");
            m_panel->addChild(fish, 10);
        }
        // Leaves 8 on either side of the text: a 336 cell with an 84 picture has 236 for it.
        const float textX = cx + pictureW + 8.f, textW = cellW - pictureW - 16.f;
        eng::Label* name = text(row.name, 16, eng::Color3B(255, 255, 255));
        name->setAnchorPoint(eng::Vec2(0, 0));
        // The name stands on the cell's middle and the facts hang below it, so the two never
        // overlap, whatever their heights.
        name->setPosition(textX, cy + 1);
        name->setName("fish name");
        GamePropGive::fitWidth(name, textW);
        m_panel->addChild(name, 10);
        eng::Label* facts = text(fishguide::payoutText(row) + "   " + fishguide::chanceText(row.chance), 15,
                                 chanceColor(row.chance));
        facts->setAnchorPoint(eng::Vec2(0, 1));
        facts->setPosition(textX, cy - 1);
        facts->setName("fish facts");
        GamePropGive::fitWidth(facts, textW);
        m_panel->addChild(facts, 10);
    }
}
