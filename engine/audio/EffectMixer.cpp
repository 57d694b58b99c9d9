/*
 * Mixes effect voices into a stream that already holds music and keeps the result under a ceiling.
 * play adds a voice to a list, and mix moves each unpaused voice forward, summing a block at a
 * time before limiting it and dropping voices that have ended. Voice positions and the limiter's
 * gain carry over between blocks and calls, so the size of a request does not disturb the sound.
 */
#include "engine/audio/EffectMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {
// Longer requests are split to fit the fixed accumulator: 1200 frames are mixed as 512, 512 and
// 176.
constexpr size_t kBlockFrames = 512;
// After a loud burst the level comes back over about a tenth of a second: fast enough not to duck
// the next sound, slow enough not to pump audibly.
constexpr float kReleaseSeconds = 0.1f;
float clampGain(float v) { return std::min(1.f, std::max(0.f, v)); }
} // namespace

// The release is the share of the remaining gap to 1 closed per frame. At 44100 frames a second it
// is 1 - exp(-1/4410), about 0.000227, so after 4410 frames some 37% of the gap is left. The lower
// bound on the rate avoids a division by zero.
EffectMixer::EffectMixer(int channels, int rate)
    : m_channels(std::max(1, std::min(2, channels))),
      m_release(1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(1, rate))))) {
    m_voices.reserve(kMaxVoices);
    m_accum.resize(kBlockFrames * static_cast<size_t>(m_channels));
}

unsigned int EffectMixer::play(const int16_t* samples, size_t frames, bool loop, float gainLeft,
                               float gainRight) {
    if (!samples || frames == 0 || m_voices.size() >= kMaxVoices)
        return 0;
    Voice v;
    // The counter skips 0 when it wraps, because 0 tells the caller that nothing started.
    v.id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    v.samples = samples;
    v.frames = frames;
    v.loop = loop;
    v.gain[0] = clampGain(gainLeft);
    v.gain[1] = m_channels == 2 ? clampGain(gainRight) : v.gain[0];
    m_voices.push_back(v);
    return v.id;
}

// The pointer is good only until the voice list next changes, as erasing moves later voices down.
EffectMixer::Voice* EffectMixer::find(unsigned int id) {
    for (Voice& v : m_voices)
        if (v.id == id && id != 0)
            return &v;
    return nullptr;
}

void EffectMixer::stop(unsigned int id) {
    m_voices.erase(
        std::remove_if(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; }),
        m_voices.end());
}

void EffectMixer::setPaused(unsigned int id, bool paused) {
    if (Voice* v = find(id))
        v->paused = paused;
}

void EffectMixer::stopAll() { m_voices.clear(); }

void EffectMixer::setAllPaused(bool paused) {
    for (Voice& v : m_voices)
        v.paused = paused;
}

void EffectMixer::stopUsing(const int16_t* samples) {
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [samples](const Voice& v) { return v.samples == samples; }),
                   m_voices.end());
}

void EffectMixer::setMasterGain(float gain) { m_masterGain = clampGain(gain); }

size_t EffectMixer::playingVoices() const {
    return static_cast<size_t>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.paused; }));
}

void EffectMixer::mix(int16_t* stream, size_t frames) {
    const auto ch = static_cast<size_t>(m_channels);
    const float ceiling = kCeiling * 32767.f;
    // With no voices left, mixing still goes on until the limiter has climbed back, or the music
    // would jump in level. Paused voices keep the list filled, so they do not take this exit.
    if (m_voices.empty() && m_limiterGain > 0.9999f)
        return; // the music alone is one source: nothing to sum, nothing to hold down
    while (frames > 0) {
        const size_t n = std::min(frames, kBlockFrames);
        for (size_t i = 0; i < n * ch; ++i)
            m_accum[i] = stream[i];
        for (Voice& v : m_voices) {
            if (v.paused)
                continue;
            // Gains become 12-bit fixed point: a voice gain of 0.5 under a master gain of 0.5
            // gives 1024, and a sample of 8000 adds 2000. A full-scale sample times 4096 is 2^27,
            // and 64 such voices sum to about 2^21, so 32 bits hold both.
            const int32_t g0 = static_cast<int32_t>(std::lround(v.gain[0] * m_masterGain * 4096.f));
            const int32_t g1 = static_cast<int32_t>(std::lround(v.gain[1] * m_masterGain * 4096.f));
            for (size_t f = 0; f < n && v.position < v.frames; ++f) {
                const int16_t* s = v.samples + v.position * ch;
                m_accum[f * ch] += (s[0] * g0) >> 12;
                if (ch == 2)
                    m_accum[f * ch + 1] += (s[1] * g1) >> 12;
                // Wrapping inside the frame loop lets a looped sound run on without a gap, even
                // several times within one block.
                if (++v.position == v.frames && v.loop)
                    v.position = 0;
            }
        }
        m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                      [](const Voice& v) { return !v.loop && v.position >= v.frames; }),
                       m_voices.end());
        // The limiter: the gain drops at once to what keeps this frame under the ceiling and climbs
        // back slowly, so a sum never clips and quiet passages are left as they were.
        for (size_t f = 0; f < n; ++f) {
            // Both channels share one gain, set by the louder, so limiting does not shift the
            // stereo balance.
            int32_t peak = std::abs(m_accum[f * ch]);
            if (ch == 2)
                peak = std::max(peak, std::abs(m_accum[f * ch + 1]));
            const float p = static_cast<float>(peak);
            // The ceiling is about 29163, so a peak of 40000 pulls the gain down to about 0.73. A
            // zero peak never passes this test, so the division has a nonzero divisor.
            if (p * m_limiterGain > ceiling)
                m_limiterGain = ceiling / p;
            for (size_t c = 0; c < ch; ++c) {
                const float out = static_cast<float>(m_accum[f * ch + c]) * m_limiterGain;
                // The clamp catches float rounding that could leave a limited sample just over the
                // ceiling.
                stream[f * ch + c] =
                    static_cast<int16_t>(std::lround(std::min(ceiling, std::max(-ceiling, out))));
            }
            m_limiterGain += (1.f - m_limiterGain) * m_release;
        }
        stream += n * ch;
        frames -= n;
    }
}

} // namespace eng
