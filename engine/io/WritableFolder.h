#pragma once
// The writable folder's housekeeping: where it is when nobody says, how a relative one is pinned,
// the names of temporary files written there, and the lock that keeps a second copy of the program
// from writing into the same folder.
#include <string>

namespace eng {

/// `dir` made absolute against the current directory, so later changes of directory (or code that
/// joins it with itself) cannot move it. Empty stays empty.
std::string absoluteFolder(const std::string& dir);

/// $XDG_DATA_HOME/NAME, else $HOME/.local/share/NAME, NAME being programName(). Without either, a
/// folder of this user's own under $TMPDIR (or /tmp) that is checked not to be a link or someone
/// else's; the choice is logged. Without trailing '/'.
std::string defaultWritableFolder();

/// The name a file is written under before it is renamed over `target`: unique per process, so two
/// writers never share one, and ending in ".tmp" so a leftover is recognised.
std::string temporaryPathFor(const std::string& target);

/// Deletes the leftover temporary files (names ending in ".tmp") in `folder`, not its subfolders;
/// only safe while this process holds the folder's lock. Returns how many went.
int removeStaleTemporaries(const std::string& folder);

/// Takes an exclusive lock on `folder` for the rest of the process. False, with `error` saying why,
/// when another process holds it (`inUse` set) or the folder cannot be opened (not a folder, ...).
bool lockFolderForProcess(const std::string& folder, std::string& error, bool* inUse = nullptr);

} // namespace eng
