#include "Families.h"
#include "Widgets.h"

namespace artgen {

// Stores one picture under the same name twice: as a file of its own and as a frame of the ui2
// sheet. Pictures handed straight to addFile further down get no such frame, so swapping one call
// for the other changes where a name can be found.
void addImageAndFrame(Art& art, const std::string& name, const Surface& image) {
    art.addFile("image/game/" + name, image);
    art.addFrame("frames/ui2", name, image);
}

namespace {

// "name_01.png" is the normal look, "name_02.png" the pressed one.
void buttonPair(Art& art, const std::string& stem, const std::function<Surface(bool)>& make) {
    // make runs here, before buttonPair returns, which is what lets callers pass lambdas that hold
    // the palette by reference.
    addImageAndFrame(art, stem + "_01.png", make(false));
    addImageAndFrame(art, stem + "_02.png", make(true));
}

Surface closeButton() {
    Surface s = makeSurface(56, 56);
    Pen cr(s);
    // The shadow is the rim's circle moved down 2 pixels. It ends at y = 55, inside the 56-pixel
    // surface, and shows as a sliver below the rim, which ends at 53.
    cairo_arc(cr, 28, 30, 25, 0, 2 * M_PI);
    setColor(cr, Rgb(0, 0, 0, 0.35));
    cairo_fill(cr);
    cairo_arc(cr, 28, 28, 25, 0, 2 * M_PI);
    linearV(cr, 0, 56, Rgb::hex(0xfff0a0), Rgb::hex(0xb86e00));
    cairo_fill(cr);
    // Radius 21 inside the 25 of the rim leaves 4 pixels of gold. The gradient starts at (22, 20),
    // up and left of the centre, so the face looks lit from there.
    cairo_arc(cr, 28, 28, 21, 0, 2 * M_PI);
    radial(cr, 22, 20, 2, 26, Rgb::hex(0xff8a7a), Rgb::hex(0xc01818));
    cairo_fill(cr);
    icons::cross(cr, 28, 28, 16);
    return s;
}

// Dialog panels are stretched from a small square: a frame in the corners, a plain centre.
Surface panel(const Rgb& fill, const Rgb& rim) {
    // The outer corner has radius 26 and starts at 1, so its curve ends at 27 and the opposite one
    // begins at 93. Only straight edges and flat fill lie between those, and a stretch that starts
    // nearer the edge would distort the curves.
    Surface s = makeSurface(120, 120);
    Pen cr(s);
    roundRect(cr, 1, 1, 118, 118, 26);
    linearV(cr, 0, 120, rim.lighter(0.45), rim.darker(0.35));
    cairo_fill(cr);
    // The insets step from 1 to 9 to 11: 8 pixels of gradient rim, a 2-pixel dark line, then the
    // fill. The radii shrink with them so the curves stay roughly parallel.
    roundRect(cr, 9, 9, 102, 102, 18);
    setColor(cr, rim.darker(0.55));
    cairo_fill(cr);
    roundRect(cr, 11, 11, 98, 98, 16);
    setColor(cr, fill);
    cairo_fill(cr);
    roundRect(cr, 4, 4, 112, 112, 23);
    setColor(cr, Rgb(1, 1, 1, 0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and the next bit the row: 0 is top left, 1 top right,
        // 2 bottom left, 3 bottom right. A stud of radius 4.5 at 16 ends at 20.5, within the
        // corner area.
        double x = (i % 2) ? 104 : 16, y = (i / 2) ? 104 : 16;
        cairo_arc(cr, x, y, 4.5, 0, 2 * M_PI);
        radial(cr, x - 1, y - 1, 0, 5, Rgb::hex(0xffffff), Rgb::hex(0xd08a10));
        cairo_fill(cr);
    }
    return s;
}

Surface titlePlate(int w, int h) {
    Surface s = makeSurface(w, h);
    Pen cr(s);
    // A ribbon: folded tails behind a wide plate.
    for (int side = -1; side <= 1; side += 2) {
        // side mirrors one set of points. At w = 380 the left tail runs from 4 to 76 with its
        // notch at 26.8, and the right one from 376 to 304 with its notch at 353.2; subtracting
        // side turns both notches inward.
        double x0 = side < 0 ? 4 : w - 4, x1 = side < 0 ? w * 0.2 : w * 0.8;
        cairo_move_to(cr, x0, h * 0.3);
        cairo_line_to(cr, x1, h * 0.3);
        cairo_line_to(cr, x1, h * 0.9);
        cairo_line_to(cr, x0, h * 0.9);
        cairo_line_to(cr, x0 - side * w * 0.06, h * 0.6);
        cairo_close_path(cr);
        setColor(cr, Rgb::hex(0xa8141e));
        cairo_fill_preserve(cr);
        setColor(cr, Rgb::hex(0x4a0008));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // Painted after the tails to hide their inner ends: at 380 x 96 the plate covers x from 38 to
    // 342, past the tail ends at 76 and 304. It stops near y = 73 while the tails reach 86, so
    // they show below it.
    roundRect(cr, w * 0.1, 4, w * 0.8, h * 0.72, h * 0.2);
    linearV3(cr, 4, h * 0.76, Rgb::hex(0xff6a4a), Rgb::hex(0xe0202a), Rgb::hex(0x9a0c18));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0xffd45a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, w * 0.12, 8, w * 0.76, h * 0.3, h * 0.14);
    setColor(cr, Rgb(1, 1, 1, 0.25));
    cairo_fill(cr);
    return s;
}

// Pictures shown in the purchase dialogs. The dialog's message box runs over the top of the picture,
// so the drawing keeps to the lower band (kOfferClear rows stay empty) and carries no caption: the
// title and message name the offer, and one picture may serve two offers.
constexpr int kOfferW = 240, kOfferH = 150, kOfferClear = 82;

// Centres the icon in the band under the cleared rows. With the sizes above, cy is (82 + 150) / 2
// = 116 and r is 34, so the icon, at 0.85 of r, spans about y = 87 to 145. Changing kOfferClear
// moves and resizes everything together.
Surface offerPicture(const Icon& icon, const Rgb& glowColor) {
    Surface s = makeSurface(kOfferW, kOfferH);
    Pen cr(s);
    const double cx = kOfferW / 2.0, cy = (kOfferClear + kOfferH) / 2.0, r = (kOfferH - kOfferClear) / 2.0;
    // The glow is drawn at the origin after the translate, so the scale widens it about its own
    // centre: 34 pixels become about 75 to each side. The restore must come before the icon, or
    // that would be stretched too.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 2.2, 1);
    glow(cr, 0, 0, r, glowColor.alpha(0.9));
    cairo_restore(cr);
    glow(cr, cx, cy, r * 0.8, Rgb(1, 1, 1, 0.45));
    icon(cr, cx, cy, r * 0.85);
    return s;
}

// A burst of light: stands for the screen-wide bomb and for frenzy alike, which share a picture.
void blast(cairo_t* cr, double cx, double cy, double r) {
    // The parameters match Icon, so this can be passed to offerPicture like the pictograms. The
    // path is kept after the fill so that the same star can be outlined.
    star(cr, cx, cy, r, r * 0.55, 12, 0.1);
    radial(cr, cx, cy, 0, r, Rgb::hex(0xfffbe0), Rgb::hex(0xff6a1a));
    cairo_fill_preserve(cr);
    setColor(cr, Rgb::hex(0xa82a00));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    star(cr, cx, cy, r * 0.55, r * 0.3, 8, 0.3);
    radial(cr, cx, cy, 0, r * 0.55, Rgb::hex(0xffffff), Rgb::hex(0xffd040));
    cairo_fill(cr);
}

// The buttons' colours, shared so the screens read as one set.
struct Palette {
    // Picking a colour here recolours each button that names it; pressed looks are darkened from
    // the same value, so they need no entries of their own.
    Rgb blue = Rgb::hex(0x1f8fe0), green = Rgb::hex(0x2fb84a), orange = Rgb::hex(0xff8a1a),
        red = Rgb::hex(0xe0342a), purple = Rgb::hex(0x8a4ae0), teal = Rgb::hex(0x14a6a0),
        grey = Rgb::hex(0x5a6b7c);
};

// HUD power-ups along the screen edges.
void hudButtons(Art& art, const Palette& pal) {
    // An empty label makes roundButton centre the gear and draw it larger than the icons that
    // share their button with a word.
    buttonPair(art, "setting", [&](bool p) { return roundButton(64, pal.grey, icons::gear, "", p); });
    buttonPair(art, "gaoNeng",
               [&](bool p) { return roundButton(88, pal.purple, icons::lightning, "ENERGY", p); });
    buttonPair(art, "quanPingYuPao",
               [&](bool p) { return roundButton(88, pal.red, icons::bomb, "BOMB", p); });
    buttonPair(art, "jiQingYuFu",
               [&](bool p) { return roundButton(88, pal.orange, icons::flame, "FRENZY", p); });
    buttonPair(art, "diBao",
               [&](bool p) { return glossyButton(170, 54, pal.green, "FREE COINS", 17, p, icons::coins); });
    buttonPair(art, "rechargeBar",
               [&](bool p) { return glossyButton(190, 52, pal.orange, "BUY COINS", 18, p, icons::plus); });
    // From here on the pictures have one look each and go to addFile alone, so they get neither a
    // pressed twin nor a ui2 frame.
    art.addFile("image/game/icon_yuqunlaili.png",
                roundButton(88, pal.teal, icons::fishSchool, "SUMMON", false));
    art.addFile("image/game/bt_more.png", roundButton(88, pal.blue, icons::grid, "MORE", false));
    art.addFile("image/game/btn_dingping.png",
                roundButton(88, Rgb::hex(0x38b6ff), icons::snowflake, "FREEZE", false));
    art.addFile("image/game/bg_12_guang.png", rayBurst(150, Rgb::hex(0xfff2a0, 0.9), 14, 0.45));
}

// Settings column and title buttons.
void settingsAndTitleButtons(Art& art, const Palette& pal) {
    auto wide = [&](const std::string& name, const Rgb& c, const std::string& label, const Icon& icon) {
        // 204 fits the settings column at 960 wide; 20 points leave air between the icon and MUSIC OFF.
        addImageAndFrame(art, name, glossyButton(204, 64, c, label, 20, false, icon));
    };
    wide("continue_01.png", pal.green, "CONTINUE", icons::play);
    wide("continue_02.png", pal.green.darker(0.2), "CONTINUE", icons::play);
    wide("home_01.png", pal.blue, "HOME", icons::house);
    wide("home_02.png", pal.blue.darker(0.2), "HOME", icons::house);
    wide("recharge_01.png", pal.orange, "BUY COINS", icons::coins);
    wide("recharge_02.png", pal.orange.darker(0.2), "BUY COINS", icons::coins);
    wide("audio_on.png", pal.teal, "MUSIC ON",
         [](cairo_t* cr, double x, double y, double r) { icons::speaker(cr, x, y, r, true); });
    wide("audio_off.png", pal.grey, "MUSIC OFF",
         [](cairo_t* cr, double x, double y, double r) { icons::speaker(cr, x, y, r, false); });
    // The effects switch under the music one in the settings drawer; its longer word takes a
    // smaller size so it keeps the same air beside the icon.
    addImageAndFrame(
        art, "sound_on.png",
        glossyButton(204, 64, pal.teal, "EFFECTS ON", 16, false,
                     [](cairo_t* cr, double x, double y, double r) { icons::speaker(cr, x, y, r, true); }));
    addImageAndFrame(
        art, "sound_off.png",
        glossyButton(204, 64, pal.grey, "EFFECTS OFF", 16, false,
                     [](cairo_t* cr, double x, double y, double r) { icons::speaker(cr, x, y, r, false); }));
    buttonPair(art, "help", [&](bool p) {
        return roundButton(
            56, pal.blue,
            [](cairo_t* cr, double x, double y, double r) {
                drawLabel(cr, "?", FontId::SansBold, r * 1.9, x, y, Rgb(1, 1, 1), Rgb::hex(0xfff3c4),
                          Rgb::hex(0x0a2a50), 3);
            },
            "", p);
    });
    addImageAndFrame(art, "begin_01.png", glossyButton(280, 92, pal.green, "START", 44, false, icons::play));
    addImageAndFrame(art, "begin_02.png", glossyButton(280, 92, pal.green, "START", 44, true, icons::play));
}

// Dialog frames and buttons.
void dialogPieces(Art& art, const Palette& pal) {
    // Opaque centres: a stretched translucent centre shows seams where the patches meet.
    addImageAndFrame(art, "bg_dikuang.png", panel(Rgb::hex(0x123a6a), Rgb::hex(0x3aa0e8)));
    addImageAndFrame(art, "bg_14.png", panel(Rgb::hex(0x5a1a6a), Rgb::hex(0xe0a030)));
    addImageAndFrame(art, "bg_10.png", plate(140, 140, Rgb::hex(0x0f4a7a, 0.95), Rgb::hex(0xffc83a), 20));
    addImageAndFrame(art, "biaoti_miaoshadikuang.png", titlePlate(380, 96));
    addImageAndFrame(art, "efc_light.png", rayBurst(220, Rgb::hex(0xfff4b0, 0.85), 16, 0.45));
    addImageAndFrame(art, "guanbi_01.png", closeButton());
    // An empty label gives a blank button face, and the font size passed with it is then unused.
    addImageAndFrame(art, "btn_di.png", glossyButton(210, 70, pal.green, "", 20, false));
    // Sized for the 20-point "OK" they carry, so the word is not lost on a wide slab.
    addImageAndFrame(art, "anniu_normal.png", glossyButton(110, 46, pal.blue, "", 20, false));
    // The pressed look changes colour but not position, so text placed over either picture can
    // stay where it is.
    addImageAndFrame(art, "anniu_press.png", glossyButton(110, 46, pal.orange, "", 20, false));
    // Centred 100 in from the panel's sides and 35 up: 160 x 48 keeps them inside its 11-point rim.
    addImageAndFrame(art, "btn_canrenlikai.png", glossyButton(160, 48, pal.red, "LEAVE", 22, false));
    addImageAndFrame(art, "btn_jixuyouxi.png", glossyButton(160, 48, pal.green, "KEEP PLAYING", 18, false));
    addImageAndFrame(art, "btn_lingqu.png",
                     glossyButton(200, 66, pal.orange, "GET GIFT", 26, false, icons::gift));
    addImageAndFrame(art, "wancheng.png", glossyButton(150, 42, pal.orange, "FINISH NOW", 17, false));
    addImageAndFrame(art, "lab_tishi.png",
                     bannerText("NOTICE", 36, Rgb::hex(0xfff3a0), Rgb::hex(0xff9a1a), Rgb::hex(0x7a2a00)));
    addImageAndFrame(
        art, "gongxini_biaoti.png",
        bannerText("CONGRATULATIONS!", 40, Rgb::hex(0xfff6b0), Rgb::hex(0xffa000), Rgb::hex(0x8a1a00)));
    addImageAndFrame(art, "lad_daziyilingqu.png", [] {
        Surface s = makeSurface(120, 64);
        Pen cr(s);
        // The origin moves to the middle of the surface before the turn, so the frame and the word
        // tilt together about that point and their coordinates are measured from it.
        cairo_translate(cr, 60, 32);
        cairo_rotate(cr, -0.22);
        roundRect(cr, -54, -22, 108, 44, 8);
        setColor(cr, Rgb::hex(0xe0202a, 0.9));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        drawLabel(cr, "CLAIMED", FontId::SansBold, 22, 0, 0, Rgb::hex(0xff3a3a), Rgb::hex(0xc01010),
                  Rgb(1, 1, 1, 0.8), 3);
        return s;
    }());
    addImageAndFrame(art, "ico_gold_yubi.png", [] {
        Surface s = makeSurface(76, 64);
        Pen cr(s);
        // The stack is painted from the bottom up, at y = 50, 43, 36 and 29, so each coin overlaps
        // the one below it. The two smaller coins come last and stand in front.
        for (int i = 0; i < 4; ++i)
            coinShape(cr, 38, 50 - i * 7, 22, 1, false);
        coinShape(cr, 22, 48, 16, 1, false);
        coinShape(cr, 56, 46, 16, 1, false);
        return s;
    }());
    addImageAndFrame(art, "renwu_t.png", [] {
        // plate has finished with its own Pen by the time it returns, so a new one is opened to
        // add the caption on top.
        Surface s = plate(240, 120, Rgb::hex(0x0d2f57, 0.92), Rgb::hex(0x36b0ff), 18);
        Pen cr(s);
        // Over the progress count, clear of the fish picture that sits on the left quarter.
        drawLabel(cr, "DAILY TASK", FontId::SansBold, 13, 180, 13, Rgb(1, 1, 1), Rgb::hex(0xbfe8ff),
                  Rgb(0, 0, 0, 0.7), 3);
        return s;
    }());
}

// Purchase pictures.
void purchasePictures(Art& art) {
    // blast is a plain function and converts to Icon here, just as the icons functions do.
    art.addFile("image/game/bg_quanpinyupao.png", offerPicture(blast, Rgb::hex(0xff7040)));
    art.addFile("image/game/bg_miaosha.png", offerPicture(icons::lightning, Rgb::hex(0xb070ff)));
    art.addFile("image/game/bg_lipinzengsong.png", offerPicture(icons::gift, Rgb::hex(0xffd050)));
    art.addFile("image/game/bg_zhaohuanyuqun.png", offerPicture(icons::fishSchool, Rgb::hex(0x40e0d0)));
    art.addFile("image/game/transparent.png", makeSurface(8, 8));
}

} // namespace

// main calls this while another thread is inside generateFish with the same Art, so anything added
// here that touches shared state has to allow for that. Labels need the fonts, so it must run
// before releaseFonts.
void generateUi(Art& art) {
    const Palette colours;
    hudButtons(art, colours);
    settingsAndTitleButtons(art, colours);
    dialogPieces(art, colours);
    purchasePictures(art);
}

} // namespace artgen
