/*
 * Starts a round under different stored music settings, checks whether the track plays, then
 * checks that it can be resumed in every case. Each case installs its own NullAudioEngine first,
 * so the state read back is not left over from the previous one.
 */
#include "../meta/RoundFixture.h"

#include <cstdint>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/io/UserDefault.h"
#include "platform/AudioManager.h"

namespace {

class LoadingSceneMusic : public RoundFixture {
protected:
    eng::NullAudioEngine* audio() {
        // The cast is unchecked: it holds only while a NullAudioEngine is the installed engine,
        // which the test arranges before each round.
        return static_cast<eng::NullAudioEngine*>(eng::AudioEngine::getInstance());
    }
};

TEST_F(LoadingSceneMusic, StartsTheTrackUnlessThePlayerSwitchedMusicOff) {
    constexpr int kNever = INT32_MIN;
    struct Case {
        int audioStatus; // kNever: never written; any other non-zero value is "off", as the switches read it
        bool playing;
    } cases[] = {{kNever, true}, {0, true}, {1, false}, {2, false}, {-5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audioStatus);
        eng::AudioEngine::install(std::make_unique<eng::NullAudioEngine>());
        // The kNever case has to stay first in the table, because the loop never erases the key
        // once a case has written it.
        if (c.audioStatus != kNever)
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
