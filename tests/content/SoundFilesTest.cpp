// The generated sounds: every name the game plays exists in the resource tree as a well-formed
// MP3 stream of a sensible length (the music long enough to loop without tiring the ear).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ContentFiles.h"

namespace {

struct Mp3Info {
    int frames = 0;
    double seconds = 0;
    bool valid = false;
};

// Walks MPEG-1 Layer III frame headers; a broken header anywhere makes the stream invalid.
Mp3Info scanMp3(const std::string& data) {
    static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    Mp3Info info;
    size_t pos = 0;
    while (pos + 4 <= data.size()) {
        auto b = [&](size_t i) { return static_cast<unsigned char>(data[pos + i]); };
        if (b(0) != 0xFF || (b(1) & 0xFE) != 0xFA)
            return info; // sync, MPEG-1, layer III
        int bitrate = kbps[b(2) >> 4], rate = rates[(b(2) >> 2) & 3], padding = (b(2) >> 1) & 1;
        if (bitrate == 0 || rate == 0)
            return info;
        pos += 144 * bitrate * 1000 / rate + padding;
        ++info.frames;
        info.seconds += 1152.0 / rate;
    }
    info.valid = pos == data.size() && info.frames > 0;
    return info;
}

} // namespace

TEST(ContentSounds, EverySoundTheGamePlaysIsAPlayableMp3) {
    namespace fs = std::filesystem;
    const fs::path audio = fs::path(REEFSHOT_BINARY_DIR) / "Resources" / "audio";
    if (!fs::exists(audio))
        GTEST_SKIP() << "sounds not generated in this build tree";

    struct Expect {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Expect sounds[] = {
        {"BGSound1.mp3", 60.0, 180.0},
        {"Effect/Silo2.mp3", 0.05, 0.4},
        {"Effect/SwitchSilo.mp3", 0.05, 0.6},
        {"Effect/CoinFly.mp3", 0.2, 1.5},
        {"Effect/FishDying01.mp3", 0.1, 1.0},
        {"Effect/HitFish08.mp3", 0.3, 2.5},
        {"Effect/HitFish09.mp3", 0.3, 2.5},
        {"Effect/HitFish10.mp3", 0.3, 2.5},
        {"Effect/HitFish11.mp3", 0.3, 2.5},
        {"Effect/HitFish12.mp3", 0.3, 2.5},
        {"Effect/SoundBigScore00.mp3", 0.5, 3},
        {"Effect/SoundBigScore01.mp3", 0.5, 3},
        {"Effect/Gift.mp3", 0.3, 3},
        {"Effect/ButtonClick.mp3", 0.02, 0.3},
    };
    for (const Expect& s : sounds) {
        std::string data;
        ASSERT_TRUE(content::readFile((audio / s.name).string(), data)) << s.name << " missing";
        Mp3Info info = scanMp3(data);
        EXPECT_TRUE(info.valid) << s.name;
        EXPECT_GE(info.seconds, s.minSeconds) << s.name;
        EXPECT_LE(info.seconds, s.maxSeconds) << s.name;
    }
}
