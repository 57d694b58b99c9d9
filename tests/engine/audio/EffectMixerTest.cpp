// The effects bus sums voices in 32 bits and limits the sum: overlapping effects never clip, a lone
// effect passes untouched, and the level comes back after a burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/EffectMixer.h"
#include "engine/audio/NullAudioEngine.h"

using eng::EffectMixer;

namespace {

constexpr int kRate = 44100;
// The ceiling as a 16-bit sample value; adding 0.5 before the cast rounds to the nearest integer.
const int kCeiling = static_cast<int>(EffectMixer::kCeiling * 32767.f + 0.5f);

// A stereo square wave of `level` (fraction of full scale), `seconds` long.
std::vector<int16_t> tone(float level, float seconds) {
    // Two interleaved samples per frame, which is why callers pass size() / 2 as the frame count.
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate) * 2);
    const auto v = static_cast<int16_t>(level * 32767.f);
    // The sign flips every 50 frames, starting positive. So clip[0] is the tone's peak, and voices
    // started together add up in phase to exact multiples of it.
    for (size_t f = 0; f < s.size() / 2; ++f)
        s[2 * f] = s[2 * f + 1] = (f / 50) % 2 ? -v : v;
    return s;
}

int peakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

} // namespace

TEST(EffectMixer, OverlappingVoicesStayUnderTheCeilingAndALoneOnePassesUntouched) {
    // Two voices at 0.4 sum to 0.8 of full scale and pass; two at 0.6 sum to 1.2 and must be
    // limited. With three at 0.3, the 9000 already in the stream lifts 0.9 to about 1.17, so the
    // limiter has to count the music too.
    struct Case {
        int voices;
        float level;
        int16_t music; // already in the stream
        bool limited;
    } const cases[] = {
        {1, 0.6f, 0, false}, {2, 0.4f, 0, false},   {2, 0.6f, 0, true},
        {20, 0.6f, 0, true}, {3, 0.3f, 9000, true}, {64, 1.0f, 20000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.voices << " voices at " << c.level << ", music " << c.music);
        const std::vector<int16_t> clip = tone(c.level, 0.1f);
        // A new mixer for each case, so gain reduction from a louder case does not carry over.
        EffectMixer mixer(2, kRate);
        for (int i = 0; i < c.voices; ++i)
            ASSERT_NE(mixer.play(clip.data(), clip.size() / 2, false, 1.f, 1.f), 0u);
        std::vector<int16_t> out(clip.size(), c.music);
        mixer.mix(out.data(), out.size() / 2);
        EXPECT_LE(peakOf(out), kCeiling);
        if (c.limited) {
            EXPECT_GE(peakOf(out), kCeiling - 2) << "the limiter holds the sum at the ceiling, not below";
        } else {
            const int expected = std::abs(c.voices * clip[0] + c.music);
            EXPECT_EQ(peakOf(out), expected) << "nothing to limit: left as it was";
        }
    }
}

TEST(EffectMixer, LevelComesBackAfterABurstAndVoicesEnd) {
    const std::vector<int16_t> loud = tone(0.6f, 0.05f);
    const std::vector<int16_t> quiet = tone(0.3f, 0.05f);
    EffectMixer mixer(2, kRate);
    for (int i = 0; i < 10; ++i)
        mixer.play(loud.data(), loud.size() / 2, false, 1.f, 1.f);
    // The burst lasts 0.05 s, which leaves 0.95 s of silence in the same mix for the limiter to
    // recover.
    std::vector<int16_t> out(static_cast<size_t>(kRate) * 2); // one second
    mixer.mix(out.data(), out.size() / 2);
    EXPECT_EQ(mixer.playingVoices(), 0u) << "every voice ended with its samples";
    EXPECT_GT(mixer.limiterGain(), 0.99f);
    mixer.play(quiet.data(), quiet.size() / 2, false, 1.f, 1.f);
    std::vector<int16_t> later(quiet.size(), 0);
    mixer.mix(later.data(), later.size() / 2);
    // Stricter than the gain check: a gain of 0.99 would take about 98 off this peak of 9830, and
    // only 1 is allowed.
    EXPECT_NEAR(peakOf(later), quiet[0], 1);
}

TEST(EffectMixer, GainsPanPauseAndStopUsing) {
    const std::vector<int16_t> clip = tone(0.5f, 0.01f);
    EffectMixer mixer(2, kRate);
    mixer.setMasterGain(0.5f);
    // The last two arguments are the left and right gains. Looping matters here, because the first
    // mix runs through the whole clip and a plain voice would be over before the pause.
    const unsigned int left = mixer.play(clip.data(), clip.size() / 2, true, 1.f, 0.f);
    std::vector<int16_t> out(clip.size(), 0);
    mixer.mix(out.data(), out.size() / 2);
    EXPECT_NEAR(out[0], clip[0] / 2, 2);
    EXPECT_EQ(out[1], 0) << "panned hard left";
    mixer.setPaused(left, true);
    // mix() adds to what the buffer holds, so the earlier output must be cleared or it would be
    // mistaken for sound from the paused voice.
    std::fill(out.begin(), out.end(), 0);
    mixer.mix(out.data(), out.size() / 2);
    EXPECT_EQ(peakOf(out), 0);
    // A paused voice is not counted as playing, but it keeps its id and can be resumed.
    EXPECT_EQ(mixer.playingVoices(), 0u);
    mixer.setPaused(left, false);
    EXPECT_EQ(mixer.playingVoices(), 1u) << "a looping voice stays";
    // Ends voices by the sample data they read, whatever their ids.
    mixer.stopUsing(clip.data());
    EXPECT_EQ(mixer.playingVoices(), 0u);
    // Filling every slot also shows that the voice stopped above gave its slot back. One more play
    // gets 0, the id that means no voice.
    for (size_t i = 0; i < EffectMixer::kMaxVoices; ++i)
        ASSERT_NE(mixer.play(clip.data(), clip.size() / 2, false, 1.f, 1.f), 0u);
    EXPECT_EQ(mixer.play(clip.data(), clip.size() / 2, false, 1.f, 1.f), 0u) << "no free voice";
}

TEST(EffectMixer, NullEngineListeningHearsTheSameLimitedBus) {
    eng::NullAudioEngine audio;
    audio.listen(true);
    for (int i = 0; i < 30; ++i) // a big catch: every fish's coin sound at once
        EXPECT_NE(audio.playEffect("audio/Effect/CoinFly.mp3"), 0u);
    std::vector<int16_t> out(static_cast<size_t>(kRate / 2) * 2, 0);
    audio.mixEffects(out.data(), out.size() / 2);
    EXPECT_LE(peakOf(out), kCeiling);
    // The lower bound proves that sound was really mixed; silence would satisfy the ceiling check
    // alone.
    EXPECT_GT(peakOf(out), kCeiling / 2);
}
