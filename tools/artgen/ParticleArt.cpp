/*
 * Draws two small particle textures and writes three emitter descriptions that refer to them. Each
 * Emitter row goes through plist, which turns it into property list text, and art takes both the
 * images and the text under the particles directory. The texture named in a row must match the
 * file name given to addFile, without the directory.
 */
#include "Families.h"
#include "PlistWriter.h"

namespace artgen {

namespace {

// Filled by position in generateParticles, so a field that is moved or inserted shifts the meaning
// of the numbers after it. Fields ending in Var hold the spread around the value before them.
struct Emitter {
    int maxParticles;
    double duration, emissionRate, life, lifeVar, angle, angleVar, speed, speedVar, gravityX, gravityY;
    double srcVarX, srcVarY, startSize, startSizeVar, endSize, endSizeVar, rotStart, rotStartVar, rotEnd,
        rotEndVar;
    Rgb start, startVar, finish, finishVar;
    bool additive;
    // Not owned; the rows pass string literals, which outlive the emitter.
    const char* texture;
};

// The key names are what the reader of the file looks up, so they stay fixed even if a field here
// is renamed.
std::string plist(const Emitter& e) {
    PlistWriter p;
    p.beginDict();
    p.entryInt("maxParticles", e.maxParticles);
    p.entryReal("duration", e.duration);
    p.entryReal("emissionRate", e.emissionRate);
    p.entryReal("particleLifespan", e.life);
    p.entryReal("particleLifespanVariance", e.lifeVar);
    p.entryReal("angle", e.angle);
    p.entryReal("angleVariance", e.angleVar);
    p.entryReal("speed", e.speed);
    p.entryReal("speedVariance", e.speedVar);
    p.entryReal("gravityx", e.gravityX);
    p.entryReal("gravityy", e.gravityY);
    p.entryReal("sourcePositionVariancex", e.srcVarX);
    p.entryReal("sourcePositionVariancey", e.srcVarY);
    p.entryReal("startParticleSize", e.startSize);
    p.entryReal("startParticleSizeVariance", e.startSizeVar);
    p.entryReal("finishParticleSize", e.endSize);
    p.entryReal("finishParticleSizeVariance", e.endSizeVar);
    p.entryReal("rotationStart", e.rotStart);
    p.entryReal("rotationStartVariance", e.rotStartVar);
    p.entryReal("rotationEnd", e.rotEnd);
    p.entryReal("rotationEndVariance", e.rotEndVar);
    // Spreads one colour over four keys, such as startColorRed to startColorAlpha.
    auto colour = [&](const char* prefix, const Rgb& c) {
        std::string pre = prefix;
        p.entryReal(pre + "Red", c.r);
        p.entryReal(pre + "Green", c.g);
        p.entryReal(pre + "Blue", c.b);
        p.entryReal(pre + "Alpha", c.a);
    };
    colour("startColor", e.start);
    colour("startColorVariance", e.startVar);
    colour("finishColor", e.finish);
    colour("finishColorVariance", e.finishVar);
    p.entryBool("blendAdditive", e.additive);
    p.entry("textureFileName", e.texture);
    p.endDict();
    return p.finish();
}

Surface bubble() {
    Surface s = makeSurface(32, 32);
    Pen cr(s);
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    radial(cr, 16, 16, 6, 15, Rgb(0.8, 0.95, 1, 0.08), Rgb(0.85, 0.97, 1, 0.7));
    // Keeps the circle as the current path, so the stroke below can draw the rim on the same
    // outline. With radius 14 and half the line width, the rim reaches 14.75 and stays inside the
    // 16 available.
    cairo_fill_preserve(cr);
    setColor(cr, Rgb(1, 1, 1, 0.85));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A small highlight up and to the left of the centre makes the disc look round.
    cairo_arc(cr, 11, 10, 4, 0, 2 * M_PI);
    setColor(cr, Rgb(1, 1, 1, 0.95));
    cairo_fill(cr);
    return s;
}

Surface sparkle() {
    Surface s = makeSurface(32, 32);
    Pen cr(s);
    // The soft glow goes first and the sharp four-pointed star on top of it. Both are white, so
    // the emitters' colours can tint them.
    glow(cr, 16, 16, 16, Rgb(1, 1, 1, 0.9));
    star(cr, 16, 16, 15, 2.5, 4, 0);
    setColor(cr, Rgb(1, 1, 1, 1));
    cairo_fill(cr);
    return s;
}

} // namespace

void generateParticles(Art& art) {
    art.addFile("particles/bubble.png", bubble());
    art.addFile("particles/net_particle.png", sparkle());
    // The emitters' settings are positional: one row each reads better than a number a line.
    // clang-format off
    // Bubbles drift up slowly from a spot on the sea floor, forever.
    Emitter bubbles{24, -1, 4, 5, 1.5, 90, 12, 38, 12, 0, 6, 30, 8, 10, 5, 18, 6, 0, 0, 0, 0,
                    Rgb(1, 1, 1, 0.8), Rgb(0, 0, 0, 0.1), Rgb(1, 1, 1, 0), Rgb(0, 0, 0, 0), false, "bubble.png"};
    // At 4 particles a second living 5 seconds, about 20 are alive at a time, under the cap of 24.
    art.addText("particles/bubble.plist", plist(bubbles));
    // A short golden burst where a net opens.
    Emitter burst{40, 0.12, 320, 0.55, 0.2, 0, 180, 150, 50, 0, 0, 6, 6, 16, 6, 2, 1, 0, 90, 360, 90,
                  Rgb(1, 0.9, 0.45, 1), Rgb(0, 0.1, 0.2, 0), Rgb(1, 0.7, 0.2, 0), Rgb(0, 0, 0, 0), true,
                  "net_particle.png"};
    // 320 a second for 0.12 seconds gives about 38 particles, just under the cap of 40. The angle
    // spread of 180 either way sends them in all directions.
    art.addText("particles/net_particle.plist", plist(burst));
    // A slow sparkle for coins and celebrations.
    Emitter sparkles{30, -1, 10, 1.2, 0.4, 90, 180, 30, 15, 0, 0, 40, 20, 12, 6, 0, 0, 0, 0, 180, 90,
                     Rgb(1, 0.95, 0.6, 1), Rgb(0, 0, 0, 0), Rgb(1, 0.8, 0.3, 0), Rgb(0, 0, 0, 0), true,
                     "net_particle.png"};
    // 10 a second for at most 1.6 seconds keeps about 16 alive. It shares the star texture with
    // the burst above.
    art.addText("particles/sparkle.plist", plist(sparkles));
    // clang-format on
}

} // namespace artgen
