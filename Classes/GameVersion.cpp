/*
 * Supplies the name and version as literals, valid for the whole run.
 */
#include "GameVersion.h"

namespace reefshot {
const char* gameName() { return "Reefshot"; }
const char* gameVersion() { return "0.1.0"; }
} // namespace reefshot
