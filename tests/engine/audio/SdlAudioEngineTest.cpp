/*
 * Runs the SDL audio engine end to end without sound hardware. The test writes a small WAV file
 * into a temporary resource root, points the file utilities at it and plays it as effect and as
 * music, collecting log lines on the way. The audio driver variable, resource root and log sink
 * are process-wide, so the test sets them before opening the engine and puts them back after the
 * engine is destroyed.
 */
#include "engine/audio/SdlAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace eng;

namespace {

// A short mono 16-bit tone as a WAV file.
void writeTone(const std::string& path) {
    // A tenth of a second, 2205 samples.
    const int rate = 22050, samples = rate / 10;
    std::vector<int16_t> pcm(samples);
    for (int i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    // WAV fields are little-endian and this writes the bytes in host order, so it relies on a
    // little-endian host.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 4410 of
    // samples make 4446.
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    // The format block is 16 bytes: PCM, one channel, sample rate, bytes per second (22050 * 2),
    // bytes per frame and bits per sample.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    o.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

} // namespace

// The mixer on SDL's dummy device: sounds are read through the file utilities, and a missing one
// is reported once and plays nothing.
TEST(SdlAudioEngine, PlaysThroughTheFileUtilitiesAndReportsMissingSoundsOnce) {
    // Must precede open(), because SDL reads the variable when it picks its audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::string root = std::string(REEFSHOT_BINARY_DIR) + "/audio_test_root_" + std::to_string(getpid());
    mkdir(root.c_str(), 0755);
    mkdir((root + "/audio").c_str(), 0755);
    writeTone(root + "/audio/tone.wav");
    FileUtils* fu = FileUtils::getInstance();
    std::string oldRoot = fu->getResourceRoot();
    fu->setResourceRoot(root);

    std::vector<std::string> lines;
    // The sink refers to a local vector, so it is removed before the test returns, but only after
    // the engine's scope ends, so that shutdown messages are caught too.
    setLogSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
    {
        auto audio = SdlAudioEngine::open();
        ASSERT_NE(audio, nullptr);
        EXPECT_NE(audio->playEffect("audio/tone.wav", false, 1.f, -0.5f, 0.8f), 0u);
        EXPECT_NE(audio->playEffect("audio/tone.wav", false, 1.5f, 0.f, 1.f), 0u); // resampled copy
        EXPECT_EQ(audio->playEffect("audio/missing.mp3"), 0u);
        // Fails again with 0, but must not log a second time.
        EXPECT_EQ(audio->playEffect("audio/missing.mp3"), 0u);
        audio->playBackgroundMusic("audio/tone.wav", true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        audio->pauseBackgroundMusic();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        audio->resumeBackgroundMusic();
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        audio->stopBackgroundMusic(true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        // A missing track leaves the music stopped, even though looping was asked for.
        audio->playBackgroundMusic("audio/missing_music.mp3", true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        audio->setEffectsVolume(2.f);
        // Volumes above 1 are clamped to 1.
        EXPECT_EQ(audio->getEffectsVolume(), 1.f);
        // Nothing has stopped the effects started above, so this unloads a sound whose voices may
        // still be playing.
        audio->unloadEffect("audio/tone.wav");
        audio->stopAllEffects();
    }
    setLogSink(nullptr);
    int missing = 0;
    for (const auto& l : lines)
        missing += l.find("audio/missing.mp3") != std::string::npos;
    EXPECT_EQ(missing, 1);
    fu->setResourceRoot(oldRoot);
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(root);
}
