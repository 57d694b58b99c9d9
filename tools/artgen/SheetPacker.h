#pragma once
// Shelf packing of frames into one texture, and the sheet's property list.
#include "Art.h"

#include <string>
#include <vector>

namespace artgen {

struct Placement {
    int x = 0, y = 0;
};

struct PackedSheet {
    int width = 0, height = 0;
    std::vector<Placement> places; // same order as the frames given
};

// Frames are placed tallest first on shelves of a fixed width; nothing is rotated.
PackedSheet packShelves(const std::vector<Frame>& frames, int padding);
Surface renderSheet(const std::vector<Frame>& frames, const PackedSheet& packed);
std::string sheetPlist(const std::vector<Frame>& frames, const PackedSheet& packed,
                       const std::string& textureFileName);

} // namespace artgen
