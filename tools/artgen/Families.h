#pragma once
// One entry point per art family; each adds its files and frames to the shared output.
#include "Art.h"
#include "Geometry.h"

namespace artgen {

void generateFish(Art& art);        // fish sheets and collision shapes
void generateBackgrounds(Art& art); // the three seas
void generateTitle(Art& art);       // logo, globe, cloud ring, loading bar
void generateCannons(Art& art);     // platform, player panel, cannons, bullets, nets
void generateEffects(Art& art);     // coins, explosion, bomb, laser, freeze, celebrations
void generateUi(Art& art);          // buttons, panels, dialog pictures
void generateFonts(Art& art);       // the two bitmap fonts
void generateParticles(Art& art);   // particle textures and their plists

// The program's icon at the sizes a desktop menu asks for, as DIR/NxN/apps/reefshot.png (a
// hicolor theme folder); drawn from the fish and nets above, so call it after those.
bool writeIcons(Art& art, const std::string& dir);

// Screens put together from the art, for reviewing it in place (only with --review).
void writeMockups(Art& art);

// Loose images that the game also looks up as sprite frames go to both places.
void addImageAndFrame(Art& art, const std::string& name, const Surface& image);

} // namespace artgen
