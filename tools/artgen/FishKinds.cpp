/*
 * Builds the table of fish kinds: one record per kind with its proportions, colours, markings and
 * cycle timing. build starts each record with kind, which sets the identity and palette, then
 * overrides the shape defaults that do not suit that fish and appends the result. fishKinds runs
 * build on first use and hands out the same read-only list from then on. Ids rise from 1000 in
 * table order, and FishPainter.cpp tests two of them by number and seeds spot patterns from them,
 * so they are more than labels.
 */
#include "FishKinds.h"

namespace artgen {

namespace {

// Starts from a fresh FishKind, so whatever is not passed here keeps the default from FishKinds.h.
// The name is stored as a bare pointer: pass a string literal, or something else that outlives the
// table. Colours are written as 0xRRGGBB.
FishKind kind(int id, const char* name, double length, double halfWidth, Body body, Tail tail, Mark mark,
              unsigned back, unsigned side, unsigned fin, unsigned accent) {
    FishKind k;
    k.id = id;
    k.name = name;
    k.length = length;
    k.halfWidth = halfWidth;
    k.body = body;
    k.tail = tail;
    k.mark = mark;
    k.back = Rgb::hex(back);
    k.side = Rgb::hex(side);
    k.fin = Rgb::hex(fin);
    k.accent = Rgb::hex(accent);
    return k;
}

std::vector<FishKind> build() {
    std::vector<FishKind> v;
    // Frame counts follow the game's cycle lengths so each frame lasts about 0.08-0.13 s.
    FishKind k;

    // One kind to a paragraph, its settings side by side: kept as laid out by hand.
    // clang-format off
    k = kind(1000, "yellow fry", 40, 7, Body::Fish, Tail::Fork, Mark::BackStripe, 0xe9a810, 0xffe25c, 0xffb43b, 0x7a4a00);
    // push_back stores a copy, so k can be reused for the next kind.
    k.eyeSize = 0.34; k.swing = 0.1; v.push_back(k);

    // Assigning the whole record wipes the previous kind's overrides. The yellow fry's swing of
    // 0.1 does not carry over, and a new kind must likewise begin with a call to kind.
    k = kind(1001, "needlefish", 74, 5.5, Body::Fish, Tail::Fork, Mark::Stripes, 0x1f6fc9, 0x9fe0ff, 0x5bb6ff, 0xe8fbff);
    k.extra = Extra::Bill; k.widestAt = 0.45; k.headExp = 1.0; k.stalk = 0.4; k.eyeAt = 0.2; k.eyeSize = 0.4;
    // Spans and fins scale with halfWidth, so slim fish need large factors: 1.8 * 5.5 gives a tail
    // half-span of 9.9 points.
    k.tailShare = 0.16; k.tailSpan = 1.8; k.finLength = 1.2; k.swing = 0.06; v.push_back(k);

    k = kind(1002, "clownfish", 56, 13, Body::Fish, Tail::Round, Mark::Bands, 0xff5a00, 0xff8c1a, 0xff7a10, 0xffffff);
    k.headExp = 0.45; k.widestAt = 0.3; k.stalk = 0.35; k.eyeSize = 0.28; k.tailSpan = 0.85;
    // An opaque finEdge replaces the usual outline colour on the fins and tail and makes their rim
    // 2.2 times as wide.
    k.finEdge = Rgb::hex(0x111111); k.finLength = 1.1; v.push_back(k);

    k = kind(1003, "blue tang", 62, 16, Body::Fish, Tail::Lunate, Mark::Chevrons, 0x1238b8, 0x2f6cf0, 0xffd21f, 0x0a1450);
    k.headExp = 0.5; k.widestAt = 0.35; k.stalk = 0.2; k.tailSpan = 0.95; v.push_back(k);

    k = kind(1004, "pufferfish", 64, 25, Body::Puffer, Tail::Round, Mark::Spots, 0xc9a23e, 0xf3df95, 0xe8c35a, 0x6b4415);
    // On so wide a body the factors must shrink: 0.45 * 25 gives fins of 11.25 points, where the
    // default 0.9 would give 22.5.
    k.extra = Extra::Spines; k.widestAt = 0.42; k.headExp = 0.35; k.stalk = 0.25; k.tailShare = 0.16;
    k.tailSpan = 0.5; k.finLength = 0.45; k.finAt = 0.38; k.swing = 0.05; k.eyeSize = 0.2; k.eyeAt = 0.16; v.push_back(k);

    k = kind(1005, "angelfish", 70, 16, Body::Fish, Tail::Fork, Mark::Stripes, 0x1b6fd6, 0xffd400, 0xffe45a, 0x0c2f80);
    k.extra = Extra::Trailers; k.headExp = 0.55; k.tailSpan = 1.2; k.finLength = 1.4; v.push_back(k);

    k = kind(1006, "barracuda", 132, 9, Body::Eel, Tail::Fork, Mark::Bars, 0x4c6478, 0xc7d6e2, 0x8aa3b8, 0x243444);
    k.widestAt = 0.35; k.headExp = 1.1; k.stalk = 0.4; k.tailShare = 0.14; k.tailSpan = 2.0; k.finLength = 1.3;
    // frames and seconds belong together: 0.93 s over 10 frames is 0.093 s a frame. Change one
    // without the other and the frame time shifts.
    k.swing = 0.07; k.eyeAt = 0.1; k.eyeSize = 0.38; k.frames = 10; k.seconds = 0.93; v.push_back(k);

    k = kind(1007, "lionfish", 92, 17, Body::Fish, Tail::Round, Mark::Bands, 0xb5141e, 0xf2f2e6, 0xd6242e, 0xffffff);
    // FanFins also changes the markings: Mark::Bands then paints nine narrow bands in the accent
    // colour in place of three white ones with dark edges.
    k.extra = Extra::FanFins; k.headExp = 0.55; k.tailSpan = 1.0; k.finLength = 2.2; k.finAt = 0.3;
    k.frames = 8; k.seconds = 0.6; v.push_back(k);

    k = kind(1008, "parrotfish", 94, 22, Body::Fish, Tail::Lunate, Mark::Scales, 0x0f9b86, 0x33d6b4, 0xff6fb0, 0xff8fc8);
    k.headExp = 0.42; k.widestAt = 0.34; k.tailSpan = 1.0; v.push_back(k);

    k = kind(1009, "butterflyfish", 84, 24, Body::Fish, Tail::Round, Mark::EyeBand, 0xf5c400, 0xfff07a, 0xffb000, 0x161616);
    k.headExp = 0.7; k.widestAt = 0.42; k.stalk = 0.3; k.tailSpan = 0.8; v.push_back(k);

    k = kind(1010, "coral grouper", 112, 28, Body::Fish, Tail::Round, Mark::Spots, 0xb71d2a, 0xf2483a, 0xd43035, 0x8ff0ff);
    k.headExp = 0.5; k.widestAt = 0.33; k.stalk = 0.3; k.tailSpan = 0.9; k.eyeSize = 0.2; v.push_back(k);

    k = kind(1011, "sea turtle", 132, 38, Body::Turtle, Tail::None, Mark::Scutes, 0x3c7a2b, 0x79b84a, 0x9bc77a, 0xd9c27a);
    // With no swing the spine stays straight, and Tail::None leaves the tail outline empty, which
    // the painter skips.
    k.swing = 0; k.finLength = 1.3; k.eyeSize = 0.14; k.frames = 8; k.seconds = 0.66; v.push_back(k);

    // The painter checks for id 1012 to put a glow behind each spot, so renumbering this kind
    // would lose it.
    k = kind(1012, "lanternfish", 100, 30, Body::Fish, Tail::Round, Mark::Spots, 0x3a1f6e, 0x6a3fb0, 0x8f62d8, 0x7dfcff);
    k.extra = Extra::Lure; k.headExp = 0.4; k.widestAt = 0.3; k.tailSpan = 0.7; k.eyeSize = 0.24;
    k.frames = 8; k.seconds = 0.73; v.push_back(k);

    k = kind(1013, "manta ray", 150, 72, Body::Ray, Tail::Whip, Mark::Spots, 0x2d4d78, 0x5b86b8, 0x3d6394, 0xe6f2ff);
    k.widestAt = 0.38; k.headExp = 0.9; k.stalk = 0.04; k.tailShare = 0.32; k.swing = 0.03; k.eyeAt = 0.1;
    // Eye size is a share of halfWidth, which on a ray takes in the wings: 0.06 * 72 is 4.3
    // points, while the default 0.22 would give almost 16.
    k.eyeSize = 0.06; k.frames = 10; k.seconds = 1.0; v.push_back(k);

    k = kind(1014, "swordfish", 184, 20, Body::Shark, Tail::Lunate, Mark::BackStripe, 0x1d3f86, 0x8fb6e0, 0x2b5aa8, 0x0d1f4a);
    k.extra = Extra::Bill; k.headExp = 0.9; k.widestAt = 0.38; k.stalk = 0.18; k.tailShare = 0.16; k.tailSpan = 2.4;
    k.finLength = 1.6; k.eyeSize = 0.3; k.eyeAt = 0.14; v.push_back(k);

    k = kind(1015, "hammerhead", 204, 26, Body::Shark, Tail::Lunate, Mark::None, 0x5d6b79, 0xa9b6c2, 0x6c7b8a, 0x3a4652);
    k.extra = Extra::Hammer; k.headExp = 0.8; k.widestAt = 0.32; k.stalk = 0.16; k.tailShare = 0.18;
    k.tailSpan = 1.6; k.finLength = 1.8; k.eyeAt = 0.05; k.eyeSize = 0.18; k.frames = 8; k.seconds = 0.73; v.push_back(k);

    // Id 1016 is tested in the painter as well, for the pale lines across the back.
    k = kind(1016, "whale shark", 380, 62, Body::Shark, Tail::Lunate, Mark::Spots, 0x2b4563, 0x58779a, 0x34506f, 0xf2f7ff);
    k.headExp = 0.38; k.widestAt = 0.26; k.stalk = 0.14; k.tailShare = 0.17; k.tailSpan = 1.5; k.finLength = 1.6;
    k.swing = 0.06; k.eyeAt = 0.06; k.eyeSize = 0.07; k.frames = 8; k.seconds = 0.76; v.push_back(k);

    // Patches depends on the body type: a shark gets a pale strip along each flank, a whale gets
    // eye patches and a saddle.
    k = kind(1017, "great white shark", 300, 44, Body::Shark, Tail::Lunate, Mark::Patches, 0x55616e, 0x8e9aa6, 0x5b6875, 0xf4f6f8);
    k.headExp = 0.85; k.widestAt = 0.33; k.stalk = 0.14; k.tailShare = 0.18; k.tailSpan = 1.7; k.finLength = 1.9;
    k.eyeAt = 0.1; k.eyeSize = 0.1; k.frames = 8; k.seconds = 0.63; v.push_back(k);

    k = kind(1018, "golden arowana", 262, 32, Body::Fish, Tail::Round, Mark::Scales, 0xd98a00, 0xffd23c, 0xffb21e, 0xfff1a8);
    k.extra = Extra::Barbels; k.headExp = 0.85; k.widestAt = 0.36; k.stalk = 0.32; k.tailShare = 0.2; k.tailSpan = 1.2;
    k.finLength = 1.5; k.swing = 0.07; k.eyeSize = 0.2; k.frames = 10; k.seconds = 1.03; v.push_back(k);

    k = kind(1019, "killer whale", 320, 56, Body::Whale, Tail::Flukes, Mark::Patches, 0x12151c, 0x23272f, 0x1a1d24, 0xf4f6f8);
    k.headExp = 0.42; k.widestAt = 0.3; k.stalk = 0.16; k.tailShare = 0.16; k.tailSpan = 1.5; k.finLength = 1.3;
    k.swing = 0.05; k.eyeAt = 0.12; k.eyeSize = 0.08; k.frames = 12; k.seconds = 1.5; v.push_back(k);

    k = kind(1020, "golden king whale", 340, 66, Body::Whale, Tail::Flukes, Mark::Scales, 0xc98300, 0xffc93a, 0xffb000, 0xfff4b0);
    k.extra = Extra::Crown; k.headExp = 0.4; k.widestAt = 0.32; k.stalk = 0.16; k.tailShare = 0.16; k.tailSpan = 1.4;
    k.finLength = 1.2; k.swing = 0.05; k.eyeAt = 0.12; k.eyeSize = 0.1; k.frames = 10; k.seconds = 1.0; v.push_back(k);
    // clang-format on
    return v;
}

} // namespace

// The function-local static is initialised once, even if several threads make the first call
// together. The reference stays valid until the program shuts down, so callers may keep pointers
// to the records. With the present ids, a kind's index is its id minus 1000.
const std::vector<FishKind>& fishKinds() {
    static const std::vector<FishKind> kinds = build();
    return kinds;
}

} // namespace artgen
