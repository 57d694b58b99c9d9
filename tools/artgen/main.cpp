// artgen: draws every image, sprite sheet, bitmap font, particle file and fish shape of the game
// into a resource folder. The output depends on nothing but this code and the system fonts.
#include "Families.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    std::string out, review, icons;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--review") == 0 && i + 1 < argc)
            review = argv[++i];
        else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc)
            icons = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: artgen --out RESOURCE_DIR [--review DIR] [--icons DIR]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    artgen::Art art(out);
    art.setReviewDir(review);
    // Fish are the bulk of the work and use no fonts, so they draw alongside the other families.
    std::thread fish([&art] { artgen::generateFish(art); });
    artgen::generateBackgrounds(art);
    artgen::generateTitle(art);
    artgen::generateCannons(art);
    artgen::generateEffects(art);
    artgen::generateUi(art);
    artgen::generateFonts(art);
    artgen::generateParticles(art);
    fish.join();
    if (!review.empty())
        artgen::writeMockups(art);
    bool ok = icons.empty() || artgen::writeIcons(art, icons);
    ok = art.finish() && ok;
    artgen::releaseFonts();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: wrote %s in %.1f s%s\n", out.c_str(), secs, ok ? "" : " (with errors)");
    return ok ? 0 : 1;
}
