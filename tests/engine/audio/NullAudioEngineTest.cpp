/*
 * Shows that the silent audio engine behaves like a player as far as callers can tell, while
 * recording the calls made to it. The first test drives it through the global AudioEngine
 * interface and reads the record through the concrete type.
 */
#include "engine/audio/NullAudioEngine.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(NullAudioEngine, RecordsWhatWasPlayedAndKeepsMusicState) {
    auto owned = std::make_unique<NullAudioEngine>();
    // Kept because callsNamed belongs to the concrete class, and owned is empty after the move.
    NullAudioEngine* audio = owned.get();
    AudioEngine::install(std::move(owned));
    ASSERT_EQ(AudioEngine::getInstance(), audio);

    AudioEngine* a = AudioEngine::getInstance();
    a->playBackgroundMusic("audio/BGSound1.mp3", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->setBackgroundMusicVolume(1.7f);
    // Volumes above 1 are clamped, so 1.7 reads back as 1.
    EXPECT_EQ(a->getBackgroundMusicVolume(), 1.f);
    unsigned id = a->playEffect("audio/Effect/Silo2.mp3", false, 1.f, 0.f, 1.f);
    EXPECT_NE(id, 0u);
    a->stopAllEffects();
    a->stopBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());

    auto effects = audio->callsNamed("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "audio/Effect/Silo2.mp3");
    EXPECT_FALSE(effects[0].loop);
    EXPECT_EQ(audio->callsNamed("playBackgroundMusic").at(0).path, "audio/BGSound1.mp3");
    EXPECT_TRUE(audio->callsNamed("playBackgroundMusic").at(0).loop);
    EXPECT_EQ(audio->callsNamed("stopAllEffects").size(), 1u);
    // Destroys the installed engine, so audio must not be used after this and later tests start
    // without it.
    AudioEngine::destroyInstance();
}

TEST(NullAudioEngine, LongRunsKeepOnlyTheLatestCallsButCountThemAll) {
    NullAudioEngine audio;
    // Several times the limit, so old entries must have been dropped more than once by the end.
    const size_t plays = NullAudioEngine::kKeptCalls * 4 + 3;
    for (size_t i = 0; i < plays; ++i)
        audio.playEffect("audio/Effect/fire.mp3");
    audio.stopAllEffects();

    EXPECT_EQ(audio.getCalls().size(), NullAudioEngine::kKeptCalls);
    EXPECT_EQ(audio.getCalls().back().what, "stopAllEffects");
    // Totals are counted apart from the kept list, so dropping old entries does not lower them.
    // clearCalls resets the totals as well.
    EXPECT_EQ(audio.callCount("playEffect"), plays);
    EXPECT_EQ(audio.callCount("stopAllEffects"), 1u);
    audio.clearCalls();
    EXPECT_EQ(audio.callCount("playEffect"), 0u);
}
