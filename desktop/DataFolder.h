#pragma once
// Where the game's data is, found from the program's own location so that a build tree, an
// installed package and a package unpacked anywhere each run on their own files.
#include <string>
#include <vector>

struct DataFolder {
    std::string resourceRoot; ///< the plain resource folder (may be absent when the package holds all)
    std::string packPath;     ///< the resource package, when there is one
    bool found = false;
    std::vector<std::string> looked; ///< the folders tried, in order, for the log when nothing is found
};

/// The folder holding the running program (/proc/self/exe, links resolved); "." when unknown.
std::string programFolder();

/// Tries, in order: Resources/ beside the program (the build tree, its package beside that); the
/// installed layout relative to the program (<dir>/../share/games/reefshot); `installedDataDir`,
/// the data folder the build was configured to install to.
DataFolder findDataFolder(const std::string& programDir, const std::string& installedDataDir);
