#pragma once
// The 21 fish kinds: size, silhouette, colours, markings and swimming cycle of each.
#include "Draw.h"

#include <vector>

namespace artgen {

enum class Body { Fish, Puffer, Eel, Ray, Turtle, Whale, Shark };
enum class Tail { Fork, Round, Lunate, Flukes, Whip, None };
enum class Mark { None, BackStripe, Bands, Spots, Stripes, Chevrons, Scales, EyeBand, Scutes, Patches, Bars };
enum class Extra { None, Bill, Hammer, Lure, Spines, FanFins, Trailers, Barbels, Crown };

struct FishKind {
    int id = 0;
    const char* name = "";
    double length = 60;    // head tip to tail tip, points
    double halfWidth = 12; // widest half-width of the body
    Body body = Body::Fish;
    Tail tail = Tail::Fork;
    Mark mark = Mark::None;
    Extra extra = Extra::None;
    Rgb back, side, fin, accent, eye = Rgb::hex(0x1b1b1b);
    Rgb finEdge = Rgb(0, 0, 0, 0); // a fin rim of its own colour when opaque
    // Body profile: where the body is widest, how blunt the head is (lower = rounder), how thin the
    // tail stalk gets.
    double widestAt = 0.32, headExp = 0.6, stalk = 0.22;
    double tailShare = 0.22; // part of the length taken by the tail fin
    double tailSpan = 1.0;   // tail fin half-span as a multiple of halfWidth
    double finLength = 0.9;  // pectoral fin length as a multiple of halfWidth
    double finAt = 0.3;
    double swing = 0.08;                 // lateral tail swing as a share of the length
    double eyeAt = 0.12, eyeSize = 0.22; // eye size as a share of halfWidth
    int frames = 12;
    double seconds = 1.33; // the game's cycle length for this kind
};

const std::vector<FishKind>& fishKinds();

} // namespace artgen
