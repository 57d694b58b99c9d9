#pragma once
// The game's name and version, shown on the title scene and written into analytics lines.
namespace reefshot {
const char* gameName();
const char* gameVersion();
} // namespace reefshot
