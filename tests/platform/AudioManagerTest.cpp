/*
 * Runs the AudioManager singleton against a silent engine that logs its calls, and checks both
 * what reaches the engine and what the settings store keeps. SetUp puts a new engine and an empty
 * store in place and drops the old manager, so the first getInstance in a test starts from those
 * two. Tests then act through the manager, read the result through m_audio, and destroy the
 * manager and store part-way where they need a restart.
 */
#include <gtest/gtest.h>

#include "../Game/ScratchFiles.h"
#include "platform/AudioManager.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A fresh install: empty settings store in a writable directory of its own, silent audio that records.
class Audio : public ::testing::Test {
protected:
    // The order matters: the path is set before the store is dropped, so the next store opens in
    // the scratch directory, and the manager goes last so that none built on the old engine or
    // store is left.
    void SetUp() override {
        eng::FileUtils::getInstance()->setWritablePath(m_dir.path() + "/");
        eng::UserDefault::destroyInstance();
        auto engine = std::make_unique<eng::NullAudioEngine>();
        // Taken before the move, since the unique_ptr is empty afterwards.
        m_audio = engine.get();
        eng::AudioEngine::install(std::move(engine));
        AudioManager::destoryInstance();
    }
    // The manager goes first, while the engine and the store it works with still exist.
    void TearDown() override {
        AudioManager::destoryInstance();
        eng::AudioEngine::destroyInstance();
        eng::UserDefault::destroyInstance();
    }
    simtest::ScratchDir m_dir;
    // Borrowed: the engine belongs to AudioEngine once installed, so this must not be used after
    // another install or a destroy.
    eng::NullAudioEngine* m_audio = nullptr;
};

} // namespace

TEST_F(Audio, AFreshInstallPlaysEverythingAtHalfVolume) {
    AudioManager* a = AudioManager::getInstance();
    EXPECT_FLOAT_EQ(m_audio->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(m_audio->getEffectsVolume(), 0.5f);
    EXPECT_TRUE(a->isCanPlayBackgroundMusic());
    EXPECT_TRUE(a->isCanPlaySoundEffect());
    EXPECT_FALSE(a->isSoundOff());
    EXPECT_FALSE(a->isHidePublic());
    EXPECT_FALSE(a->vibrate());

    a->playSound("audio/Effect/Silo2.mp3");
    auto effects = m_audio->callsNamed("playEffect");
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "audio/Effect/Silo2.mp3");
    EXPECT_FALSE(effects[0].loop);
    EXPECT_FLOAT_EQ(effects[0].value, 1.f); // pitch
    EXPECT_FLOAT_EQ(effects[0].pan, 0.f);
    EXPECT_FLOAT_EQ(effects[0].gain, 1.f);

    // The false argument is not a loop flag: the one recorded call has loop set.
    a->playBackgroundMusic("audio/BGSound1.mp3", false);
    a->playBackgroundMusic("audio/BGSound2.mp3", false); // the playing track is kept
    auto music = m_audio->callsNamed("playBackgroundMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].loop); // always loops
    EXPECT_EQ(m_audio->getMusicPath(), "audio/BGSound1.mp3");
}

TEST_F(Audio, SoundOffSilencesBothAndSurvivesARestart) {
    AudioManager* a = AudioManager::getInstance();
    a->playBackgroundMusic("audio/BGSound1.mp3", true);
    a->setSoundOff(true);
    // Changed while the sound is off; the value must still be there after the restart below.
    a->setBackgroundVolume(0.2f);
    // Drops the music start above from the log, so the empty checks below count only calls made
    // with the sound off.
    m_audio->clearCalls();

    a->playSound("audio/Effect/Silo2.mp3");
    a->playBackgroundMusic("audio/BGSound1.mp3", true);
    EXPECT_TRUE(m_audio->callsNamed("playEffect").empty());
    EXPECT_TRUE(m_audio->callsNamed("playBackgroundMusic").empty());
    EXPECT_TRUE(m_audio->isMusicPaused());
    EXPECT_FALSE(a->isCanPlayBackgroundMusic());
    EXPECT_FALSE(a->isCanPlaySoundEffect());
    EXPECT_TRUE(a->isSoundOff());

    // Setters flush: a new process reading the store sees the same preferences.
    AudioManager::destoryInstance();
    // With the manager and the store both gone, the preferences below have to come from the file.
    // The engine stays installed, so m_audio remains valid.
    eng::UserDefault::destroyInstance();
    a = AudioManager::getInstance();
    EXPECT_TRUE(a->isSoundOff());
    EXPECT_FALSE(a->isCanPlaySoundEffect());
    EXPECT_FLOAT_EQ(a->getBackgroundVolumn(), 0.2f);
    EXPECT_FLOAT_EQ(m_audio->getBackgroundMusicVolume(), 0.2f);

    a->setSoundOff(false);
    EXPECT_TRUE(a->isCanPlayBackgroundMusic());
    EXPECT_TRUE(a->isCanPlaySoundEffect());
}

TEST_F(Audio, PauseAllStopsEffectsSoResumeAllBringsBackOnlyTheMusic) {
    AudioManager* a = AudioManager::getInstance();
    a->playBackgroundMusic("audio/BGSound1.mp3", true);
    a->playSound("audio/Effect/CoinFly.mp3");
    m_audio->clearCalls();
    // Effects are stopped rather than paused, which leaves resumeAll nothing but the music to
    // bring back.
    a->pauseAll();
    EXPECT_TRUE(m_audio->isMusicPaused());
    EXPECT_EQ(m_audio->callsNamed("stopAllEffects").size(), 1u);
    EXPECT_TRUE(m_audio->callsNamed("pauseAllEffects").empty());
    a->resumeAll();
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());

    a->setCanPlayBackgroundMusic(false);
    a->pauseAll();
    a->resumeAll();
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying()); // music switched off stays paused
}

// The play layer re-applies the stored effects volume after every effect: on a phone each of those
// used to be a settings rewrite with a flush to storage.
TEST_F(Audio, ReapplyingTheStoredEffectsVolumeAfterEachEffectWritesNothing) {
    AudioManager* a = AudioManager::getInstance();
    // Settles the stored value before the count is taken, so the 200 rounds below have nothing new
    // to store.
    a->setSoundVolume(a->getSoundEffectVolumn());
    const long before = eng::UserDefault::getInstance()->getWriteCount();
    for (int i = 0; i < 200; ++i) {
        a->playSound("audio/Effect/Silo2.mp3");
        a->setSoundVolume(a->getSoundEffectVolumn());
        eng::UserDefault::writePendingIfDue();
    }
    EXPECT_EQ(eng::UserDefault::getInstance()->getWriteCount(), before);
    // A changed value must move the counter by exactly one, which shows that the equality above is
    // not just a counter standing still.
    a->setSoundVolume(0.3f);
    EXPECT_TRUE(eng::UserDefault::flushNow());
    EXPECT_EQ(eng::UserDefault::getInstance()->getWriteCount(), before + 1);
}

// A sound played brings a sound engine opened since (at its own volume) to the stored one, and
// stores nothing itself.
TEST_F(Audio, APlayedSoundGivesANewEngineTheStoredVolumeWithoutWritingIt) {
    AudioManager* a = AudioManager::getInstance();
    a->setSoundVolume(0.3f);
    // Writes the 0.3 out before counting; left pending, it would be counted against
    // applySoundVolume.
    ASSERT_TRUE(eng::UserDefault::flushNow());
    const long before = eng::UserDefault::getInstance()->getWriteCount();
    auto engine = std::make_unique<eng::NullAudioEngine>();
    eng::NullAudioEngine* fresh = engine.get();
    eng::AudioEngine::install(std::move(engine));
    // Differs from the stored 0.3, so only applySoundVolume can make the next check pass.
    fresh->setEffectsVolume(1.f);
    a->applySoundVolume();
    EXPECT_FLOAT_EQ(fresh->getEffectsVolume(), 0.3f);
    a->applySoundVolume();
    eng::UserDefault::writePendingIfDue();
    EXPECT_TRUE(eng::UserDefault::flushNow());
    EXPECT_EQ(eng::UserDefault::getInstance()->getWriteCount(), before);
}
