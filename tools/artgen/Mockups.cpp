/*
 * Composes four review pictures from finished art: the title screen, the game screen, a dialog
 * over that game screen, and an effects sheet. Images are fetched from Art by name, so the
 * generators have to run first, and an image that is not found is generally left out of the
 * picture. Positions are given with y up from the bottom, and place and ninePatch convert them to
 * cairo's y-down space; direct cairo and drawLabel calls have to convert for themselves. Within a
 * screen, the order of calls is the stacking order.
 */
#include "Families.h"

#include <cstdio>

namespace artgen {

namespace {

const int kScreenW = 1136, kScreenH = 640;

// Places an image the way the game does: anchor fractions, position with y up from the bottom.
void place(cairo_t* cr, const Surface& s, double x, double y, double ax = 0.5, double ay = 0.5,
           double rotation = 0, double scale = 1) {
    if (!s)
        return;
    double w = surfaceWidth(s), h = surfaceHeight(s);
    cairo_save(cr);
    cairo_translate(cr, x, kScreenH - y);
    // The origin is already at the anchor point, so the image turns and scales about its anchor;
    // positive angles turn clockwise on screen.
    cairo_rotate(cr, rotation * M_PI / 180);
    cairo_scale(cr, scale, scale);
    // The vertical anchor is flipped too: ay = 0 shifts the image up by its full height, so its
    // bottom edge sits on the point, and ay = 1 hangs it below.
    cairo_set_source_surface(cr, s.get(), -ax * w, -(1 - ay) * h);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Stretches an image to w x h keeping its corners, cut at its centre as the dialogs' cap inset is.
void ninePatch(cairo_t* cr, const Surface& s, double cx, double cy, double w, double h) {
    if (!s)
        return;
    double sw = surfaceWidth(s), sh = surfaceHeight(s);
    // The middle column and row are one pixel thick. A source 41 wide is cut at 0, 20, 21 and 41;
    // drawn 540 wide, those cuts land at 0, 20, 520 and 540, so only the middle pixel stretches.
    // The target has to be larger than the source less one pixel, or the middle would have no
    // positive size to scale to.
    double cxs[4] = {0, sw / 2 - 0.5, sw / 2 + 0.5, sw}, cys[4] = {0, sh / 2 - 0.5, sh / 2 + 0.5, sh};
    double dxs[4] = {0, cxs[1], w - (sw - cxs[2]), w}, dys[4] = {0, cys[1], h - (sh - cys[2]), h};
    double x0 = cx - w / 2, y0 = kScreenH - cy - h / 2;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            double srcW = cxs[i + 1] - cxs[i], srcH = cys[j + 1] - cys[j];
            double dstW = dxs[i + 1] - dxs[i], dstH = dys[j + 1] - dys[j];
            cairo_save(cr);
            // Each pass paints the whole scaled image, so the clip is what limits it to its own
            // cell.
            cairo_rectangle(cr, x0 + dxs[i], y0 + dys[j], dstW, dstH);
            cairo_clip(cr);
            cairo_translate(cr, x0 + dxs[i], y0 + dys[j]);
            cairo_scale(cr, dstW / srcW, dstH / srcH);
            // The offset is in source pixels because the scale is already set; it brings the
            // cell's own corner to the origin.
            cairo_set_source_surface(cr, s.get(), -cxs[i], -cys[j]);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
}

// The title screen.
void mockTitle(Art& art) {
    Surface screen = makeSurface(kScreenW, kScreenH);
    Pen cr(screen);
    place(cr, art.find("image/game/ditu001.jpg"), kScreenW / 2.0, kScreenH / 2.0);
    // The layout is 720 high and centred on the 640 screen, so its bottom lies at 320 - 360 = -40.
    // Two thirds of 720 is 480, which gives gy = 440.
    double gy = kScreenH / 2.0 - 360 + 720 * 2 / 3.0;
    place(cr, art.find("image/game/diQiuYun.png"), kScreenW / 2.0, gy, 0.5, 0.5, 20);
    place(cr, art.find("image/game/diQiu.png"), kScreenW / 2.0, gy);
    place(cr, art.find("image/game/logo_2.png"), kScreenW / 2.0, gy);
    place(cr, art.find("image/game/begin_01.png"), kScreenW / 2.0, kScreenH / 2.0 - 360 + 240);
    place(cr, art.find("image/game/bt_more.png"), 44 + 70, kScreenH / 2.0 - 360 + 600);
    // Anchor 0, 0 puts the image's lower left corner at (100, 60).
    place(cr, art.find("audio_on.png"), 100, 100 - 40, 0, 0);
    savePng(screen, art.reviewDir() + "/mock_title.png");
}

// The game screen, then the purchase dialog over it.
void mockGame(Art& art) {
    Surface screen = makeSurface(kScreenW, kScreenH);
    Pen cr(screen);
    place(cr, art.find("image/game/ditu002.jpg"), kScreenW / 2.0, kScreenH / 2.0);
    struct F {
        int id;
        double x, y, angle;
    };
    // Angles run counter-clockwise from facing right. Frames are drawn nose-up, hence the 90 -
    // angle below: 0 turns a fish 90 degrees clockwise to face right, and 200 turns it 110 the
    // other way, to the left and slightly down.
    const F fish[] = {{1016, 330, 420, 10},  {1002, 700, 300, 200}, {1003, 760, 340, 190},
                      {1009, 820, 260, 170}, {1013, 950, 480, -30}, {1007, 560, 520, 0},
                      {1011, 180, 210, 60},  {1000, 640, 200, 180}, {1000, 660, 215, 180},
                      {1000, 650, 185, 180}, {1014, 980, 180, 150}, {1004, 450, 200, 300}};
    for (const F& f : fish) {
        char name[32];
        std::snprintf(name, sizeof name, "fish_%04d_01.png", f.id);
        Surface s = art.find(name);
        if (!s)
            continue;
        // The game's shadow: the same frame in black at half strength, offset down-left.
        cairo_save(cr);
        // This call works in cairo's space, so y is flipped here and adding 15 moves the shadow
        // down.
        cairo_translate(cr, f.x - 30, kScreenH - f.y + 15);
        cairo_rotate(cr, (90 - f.angle) * M_PI / 180);
        cairo_set_source_rgba(cr, 0, 0, 0, 50 / 255.0);
        // Only the frame's alpha is used as the mask, so the shadow is a flat silhouette without
        // the fish's colours. It is painted before the fish to stay beneath it.
        cairo_mask_surface(cr, s.get(), -surfaceWidth(s) / 2.0, -surfaceHeight(s) / 2.0);
        cairo_restore(cr);
        place(cr, s, f.x, f.y, 0.5, 0.5, 90 - f.angle);
    }
    place(cr, art.find("net_03_01.png"), 720, 330, 0.5, 0.5, 0, 0.8);
    place(cr, art.find("bullet_03_01_02.png"), 640, 160, 0.5, 0.5, 20);
    for (int i = 0; i < 4; ++i)
        place(cr, art.find(i % 2 ? "efc_gold_03.png" : "efc_gold_01.png"), 500 + i * 30, 330 + (i % 3) * 14);
    Surface platform = art.find("pao_tai.png");
    place(cr, platform, kScreenW / 2.0, 0, 0.5, 0);
    // The anchor at the bottom centre makes the cannon tilt about its base, and drawing it after
    // the platform keeps it on top.
    place(cr, art.find("cannon_03.png"), kScreenW / 2.0, 66 / 4.0, 0.5, 0, 20);
    place(cr, art.find("prev_01.png"), kScreenW / 2.0 - 265 + 198, 2, 0, 0);
    place(cr, art.find("next_01.png"), kScreenW / 2.0 - 265 + 292, 2, 0, 0);
    place(cr, art.find("progress_energy.png"), kScreenW / 2.0 - 265 + 467 - 59, 16, 0, 0.5);
    place(cr, art.find("player_info.png"), 0, kScreenH, 0, 1);
    place(cr, art.find("setting_01.png"), 10, 10, 0, 0);
    Surface energy = art.find("gaoNeng_01.png");
    // This height spaces the column at the right edge, with 30 between items. At 88 the bottoms
    // come to 30, 148, 266 and 384; the fourth item is placed further down. The fallback keeps the
    // rest of the column in place when the first image is absent.
    double e = energy ? surfaceHeight(energy) : 88;
    place(cr, energy, kScreenW - 10, 30, 1, 0);
    place(cr, art.find("quanPingYuPao_01.png"), kScreenW - 10, e + 60, 1, 0);
    place(cr, art.find("jiQingYuFu_01.png"), kScreenW - 10, e + 60 + e + 30, 1, 0);
    place(cr, art.find("diBao_01.png"), 245, kScreenH - 7, 0, 1);
    place(cr, art.find("image/game/bg_12_guang.png"), kScreenW - 70, kScreenH - 65);
    place(cr, art.find("rechargeBar_01.png"), kScreenW - 10, kScreenH - 25, 1, 1);
    place(cr, art.find("image/game/btn_dingping.png"), kScreenW - 15, e + 60 + e + 30 + e + 30, 1, 0);
    place(cr, art.find("image/game/renwu_t.png"), 14, kScreenH / 3.0, 0, 0);
    place(cr, art.find("fish_1002_01.png"), 14 + 60, kScreenH / 3.0 + 88, 0.5, 0.5, 0, 1);
    place(cr, art.find("text_taiXiLi.png"), kScreenW / 2.0, kScreenH * 0.55);
    // Saved before the dialog is drawn, because the dialog goes onto this same surface and uses
    // the game screen as its backdrop.
    savePng(screen, art.reviewDir() + "/mock_game.png");

    // The purchase dialog over the game screen.
    cairo_set_source_rgba(cr, 0, 0, 0, 100 / 255.0);
    cairo_paint(cr);
    // px and py are the panel's lower left corner with y up: 568 - 270 = 298 and 320 - 170 = 150.
    const double pw = 540, ph = 340, px = kScreenW / 2.0 - pw / 2, py = kScreenH / 2.0 - ph / 2;
    ninePatch(cr, art.find("image/game/bg_dikuang.png"), kScreenW / 2.0, kScreenH / 2.0, pw, ph);
    Surface plate = art.find("image/game/biaoti_miaoshadikuang.png");
    // The point 50 above the panel's top sits three quarters of the way up the plate; the added
    // half height converts that to the centre place expects. A plate 80 high is centred at 540 -
    // 60 + 40 = 520.
    double tx = px + pw / 2, ty = py + ph + 50 - 0.75 * surfaceHeight(plate) + surfaceHeight(plate) / 2.0;
    place(cr, art.find("image/game/efc_light.png"), tx, ty);
    place(cr, plate, tx, ty);
    // drawLabel takes cairo coordinates, so y is flipped here, while place flips its own.
    drawLabel(cr, "Screen Bomb", FontId::SansBold, 40, tx, kScreenH - ty, Rgb(1, 1, 1), Rgb(1, 1, 1),
              Rgb::hex(0xff7d00), 8);
    drawLabel(cr, "Blast every fish on the screen!", FontId::Sans, 22, px + pw / 2,
              kScreenH - (py + 2 * ph / 3), Rgb::hex(0xf9ff4d), Rgb::hex(0xf9ff4d), Rgb(0, 0, 0, 0), 0);
    place(cr, art.find("image/game/bg_quanpinyupao.png"), px + pw / 2, py + ph / 2 + 5);
    Surface button = art.find("image/game/btn_di.png");
    // The same conversion for an anchor at 0.8 of the height: a button 60 high is centred at 150 +
    // 68 - 18 = 200.
    double bx = px + pw / 2, by = py + ph / 5 + (0.5 - 0.8) * surfaceHeight(button);
    place(cr, button, bx, by);
    drawLabel(cr, "Confirm", FontId::SansBold, 30, bx, kScreenH - by, Rgb(1, 1, 1), Rgb(1, 1, 1),
              Rgb::hex(0x0f5394), 8);
    place(cr, art.find("image/game/guanbi_01.png"), px + pw - 15, py + ph - 15);
    savePng(screen, art.reviewDir() + "/mock_dialog.png");
}

// Effects over the deep sea: bomb frames, laser, explosion, coins, the freeze overlay.
void mockEffects(Art& art) {
    Surface screen = makeSurface(kScreenW, kScreenH);
    Pen cr(screen);
    place(cr, art.find("image/game/ditu002.jpg"), kScreenW / 2.0, kScreenH / 2.0);
    for (int i = 0; i < 3; ++i) {
        char name[16];
        // Every third frame is shown: 00000.png, 00003.png and 00006.png.
        std::snprintf(name, sizeof name, "000%02d.png", i * 3);
        place(cr, art.find(name), 190 + i * 380, 420, 0.5, 0.5, 0, 0.6);
    }
    place(cr, art.find("laser02.png"), 80, 103, 0.5, 0.5, 0, 0.7);
    for (int i = 0; i < 5; ++i) {
        char name[24];
        // Takes the odd frames 01 to 09, five stages from left to right.
        std::snprintf(name, sizeof name, "explosion_%02d.png", i * 2 + 1);
        place(cr, art.find(name), 200 + i * 170, 130, 0.5, 0.5, 0, 0.6);
    }
    for (int i = 0; i < 8; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "efc_gold_%02d.png", i + 1);
        place(cr, art.find(name), 300 + i * 60, 240);
        std::snprintf(name, sizeof name, "efc_silver_%02d.png", i + 1);
        place(cr, art.find(name), 300 + i * 60, 290);
    }
    Surface frost = art.find("image/game/bd-01.png");
    if (frost) {
        cairo_save(cr);
        // The two axes scale separately, so the overlay fills the screen whatever its proportions.
        cairo_scale(cr, double(kScreenW) / surfaceWidth(frost), double(kScreenH) / surfaceHeight(frost));
        cairo_set_source_surface(cr, frost.get(), 0, 0);
        // Adding brightens what is already there, and black areas leave it unchanged. The restore
        // brings back the normal operator for the images placed afterwards.
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    place(cr, art.find("image/game/efc_dingpin.png"), kScreenW / 2.0, kScreenH * 0.73);
    place(cr, art.find("image/game/lab_wanjiadingping.png"), kScreenW / 2.0, kScreenH * 0.55);
    savePng(screen, art.reviewDir() + "/mock_effects.png");
}

} // namespace

// The review directory has to be set beforehand, since the file names are appended to it directly.
void writeMockups(Art& art) {
    mockTitle(art);
    mockGame(art);
    mockEffects(art);
}

} // namespace artgen
