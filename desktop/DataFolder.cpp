#include "DataFolder.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
} // namespace

std::string programFolder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return ".";
    const fs::path exe(std::string(buf, static_cast<size_t>(n)));
    return exe.has_parent_path() ? exe.parent_path().string() : ".";
}

DataFolder findDataFolder(const std::string& programDir, const std::string& installedDataDir) {
    DataFolder out;
    const fs::path dir(programDir);
    // The build tree: the copied and generated resources, with the package packed beside them.
    const fs::path buildRoot = dir / "Resources";
    out.looked.push_back(buildRoot.string());
    if (isDir(buildRoot)) {
        out.resourceRoot = buildRoot.string();
        out.packPath = (dir / "brinka_pack").string();
        out.found = true;
        return out;
    }
    // Installed (or unpacked) as a Debian game: program in <prefix>/games, data in
    // <prefix>/share/games/reefshot, which holds the package alone.
    std::vector<fs::path> installed{(dir / ".." / "share" / "games" / "reefshot").lexically_normal()};
    if (!installedDataDir.empty() && fs::path(installedDataDir).lexically_normal() != installed[0])
        installed.push_back(fs::path(installedDataDir).lexically_normal());
    for (const fs::path& data : installed) {
        out.looked.push_back(data.string());
        if (isFile(data / "brinka_pack") || isDir(data / "configs")) {
            out.resourceRoot = data.string();
            out.packPath = (data / "brinka_pack").string();
            out.found = true;
            return out;
        }
    }
    // Nothing: the build tree's place, so the game names the first file it misses there.
    out.resourceRoot = buildRoot.string();
    out.packPath = (dir / "brinka_pack").string();
    return out;
}
