#pragma once
// The one check of the game's data when a round is about to load: every table, the constants, the
// paths and formations, the shape file and the sheets the round uses. Problems are logged and
// clamped; data the round cannot run without refuses the round, and the player is told which file.
#include "data/DataCheckReport.h"

#include <string>

namespace gamedatacheck {

/// Loads what is not loaded yet and checks it all, clamping in place. False when the round must
/// be refused; the file to name is then pendingRefusal().
bool runAtLoad();
/// The checks on already loaded data, for tests: `report` collects what was found.
void checkLoaded(DataCheckReport& report);

/// The damaged file a refused round is waiting to tell the player about (empty when none).
const std::string& pendingRefusal();
void setPendingRefusal(const std::string& file);
void clearPendingRefusal();

} // namespace gamedatacheck
