// Generates every sound of the game into a resource directory: the sea theme and the effects.
// Usage: soundgen RESOURCE_DIR

#include <cstdio>
#include <filesystem>
#include <string>

#include "Effects.h"
#include "Mp3Writer.h"
#include "Music.h"

// Exit status is 2 for wrong usage, 1 when a folder or any sound could not be written, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen RESOURCE_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    std::error_code ec;
    // This also creates `audio` itself, where the theme goes. writeMp3 creates no folders, so it
    // must happen first.
    fs::create_directories(root / "audio" / "Effect", ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", (root / "audio").c_str(),
                     ec.message().c_str());
        return 1;
    }
    int failures = 0;
    // A failed file is reported and counted, but the remaining sounds are still written.
    auto write = [&](const soundgen::Buffer& b, const std::string& rel, int kbps) {
        std::string path = (root / rel).string();
        if (!soundgen::writeMp3(b, path, kbps)) {
            std::fprintf(stderr, "soundgen: failed to write %s\n", path.c_str());
            ++failures;
        }
    };
    write(soundgen::renderSeaTheme(), "audio/BGSound1.mp3", 128);
    for (const soundgen::Effect& e : soundgen::renderEffects())
        write(e.sound, e.path, 96);
    return failures == 0 ? 0 : 1;
}
