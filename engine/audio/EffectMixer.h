#pragma once
// The effects bus: plays any number of effect voices over a stream (the music already in it), sums
// them in 32 bits and brings the sum under a ceiling with a limiter, so overlapping effects never
// clip. Knows nothing of the device: the SDL engine calls mix() from its audio callback, the null
// engine from tests. Not thread-safe: the caller holds its audio lock around every call.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class EffectMixer {
public:
    /// The loudest a mixed sample may be, as a fraction of full scale (about -1 dB).
    static constexpr float kCeiling = 0.89f;
    /// Voices beyond this many are not started (the call returns 0).
    static constexpr size_t kMaxVoices = 64;

    /// `channels` interleaved channels (1 or 2) of 16-bit samples at `rate` frames a second.
    EffectMixer(int channels, int rate);

    /// Starts `frames` frames of `samples` (interleaved, owned by the caller until it stops using
    /// them, see stopUsing) with a gain per output channel (for stereo: left, right). Returns the
    /// voice id, 0 when no voice is free or there is nothing to play.
    unsigned int play(const int16_t* samples, size_t frames, bool loop, float gainLeft, float gainRight);
    void stop(unsigned int id);
    void setPaused(unsigned int id, bool paused);
    void stopAll();
    void setAllPaused(bool paused);
    /// Stops every voice reading `samples` (before the caller frees them).
    void stopUsing(const int16_t* samples);
    /// Scales every voice, playing or not (the effects volume), 0..1.
    void setMasterGain(float gain);
    size_t playingVoices() const;

    /// Adds the voices to `stream` (interleaved, `frames` frames) and limits the sum in place.
    void mix(int16_t* stream, size_t frames);

    /// How much the limiter is holding the sum down now (1: not at all).
    float limiterGain() const { return m_limiterGain; }

private:
    struct Voice {
        unsigned int id = 0;
        const int16_t* samples = nullptr;
        size_t frames = 0;
        size_t position = 0;
        float gain[2] = {1.f, 1.f};
        bool loop = false;
        bool paused = false;
    };
    Voice* find(unsigned int id);

    int m_channels;
    float m_release; // per frame: how far the limiter's gain climbs back towards 1
    float m_masterGain = 1.f;
    float m_limiterGain = 1.f;
    unsigned int m_nextId = 1;
    std::vector<Voice> m_voices;  // reserved to kMaxVoices: the audio thread never allocates
    std::vector<int32_t> m_accum; // one block of the stream, in 32 bits
};

} // namespace eng
