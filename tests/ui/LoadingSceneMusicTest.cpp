/*
 * Starts a round under each stored AudioStatus and reads the result from a null audio engine,
 * which reports the track, volume and playing state. The track must be loaded even when music is
 * off, so that resuming can start it.
 */
#include "../meta/RoundFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/io/UserDefault.h"
#include "platform/AudioManager.h"

namespace {

class LoadingSceneMusic : public RoundFixture {
protected:
    eng::NullAudioEngine* audio() {
        // The cast holds only after a NullAudioEngine has been installed, as each case does first.
        return static_cast<eng::NullAudioEngine*>(eng::AudioEngine::getInstance());
    }
};

TEST_F(LoadingSceneMusic, StartsTheTrackUnlessThePlayerSwitchedMusicOff) {
    struct Case {
        int audioStatus; // -1: never written
        bool playing;
    } cases[] = {{-1, true}, {0, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audioStatus);
        eng::AudioEngine::install(std::make_unique<eng::NullAudioEngine>());
        // The case with -1 writes nothing and has to stay first, because later cases leave their
        // value in the store.
        if (c.audioStatus >= 0)
            eng::UserDefault::getInstance()->setIntegerForKey("AudioStatus", c.audioStatus);
        ASSERT_NE(startRoundOn(2026, 1, 1), nullptr);
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), c.playing);
        EXPECT_EQ(audio()->getMusicPath(), "audio/BGSound1.mp3") << "the track is there for the switch";
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(),
                        AudioManager::getInstance()->getBackgroundVolumn());
        // Switching music on, as the settings layer does, brings the track back.
        AudioManager::getInstance()->resumeBackgroundMusic();
        EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    }
}

} // namespace
