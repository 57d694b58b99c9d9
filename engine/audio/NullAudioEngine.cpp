/*
 * Takes the place of a sound device by logging calls and tracking the music state. Play, stop,
 * pause and volume calls pass through record, which counts them by name and keeps the latest in a
 * ring. After listen(true), playEffect also starts a synthetic voice in an EffectMixer, and
 * mixEffects adds those voices to a buffer; m_voiceOf links the effect ids given out here to the
 * mixer's own voice ids.
 */
#include "engine/audio/NullAudioEngine.h"

#include <algorithm>
#include <string_view>

#include "engine/base/Types.h"

namespace eng {

// Returns the ring oldest first: with four kept calls and m_oldest at 1, the order is 1, 2, 3, 0.
// An empty ring skips the loop, so the modulo never sees zero.
std::vector<NullAudioEngine::Call> NullAudioEngine::getCalls() const {
    std::vector<Call> out;
    out.reserve(m_calls.size());
    for (size_t i = 0; i < m_calls.size(); ++i)
        out.push_back(m_calls[(m_oldest + i) % m_calls.size()]);
    return out;
}

// Sees only the calls still in the ring; callCount also includes those already overwritten.
std::vector<NullAudioEngine::Call> NullAudioEngine::callsNamed(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& c : getCalls())
        if (c.what == what)
            out.push_back(c);
    return out;
}

size_t NullAudioEngine::callCount(const std::string& what) const {
    auto it = m_counts.find(what);
    return it == m_counts.end() ? 0 : it->second;
}

void NullAudioEngine::clearCalls() {
    m_calls.clear();
    // Must go back to 0 with the ring, since record appends from the start again and getCalls
    // would otherwise begin in the middle.
    m_oldest = 0;
    m_counts.clear();
}

// Returns the stored entry so that the caller can fill in loop, pan and gain. The reference is
// good only until the next record, which may move the entries or reuse this one.
NullAudioEngine::Call& NullAudioEngine::record(const char* what, const std::string& path, float value) {
    // The lookup by view builds no string; the name is copied only the first time it is seen.
    auto count = m_counts.find(std::string_view(what));
    if (count == m_counts.end())
        count = m_counts.emplace(what, 0).first;
    ++count->second;
    Call* c = nullptr;
    if (m_calls.size() < kKeptCalls) {
        c = &m_calls.emplace_back();
    } else {
        // Once the ring is full, the oldest entry is overwritten and the one after it becomes the
        // oldest.
        c = &m_calls[m_oldest];
        m_oldest = (m_oldest + 1) % kKeptCalls;
    }
    // Every field is set because a reused entry still holds an earlier call; assign can reuse the
    // strings' storage.
    c->what.assign(what);
    c->path.assign(path);
    c->value = value;
    c->pan = 0.f;
    c->gain = 0.f;
    c->loop = false;
    return *c;
}

void NullAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
}

void NullAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path).loop = loop;
    m_musicPath = path;
    // An empty path is logged but leaves no music playing.
    m_musicPlaying = !path.empty();
    m_musicPaused = false;
}

void NullAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", std::string(), releaseData ? 1.f : 0.f);
    m_musicPlaying = false;
    m_musicPaused = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Pausing with no track playing leaves the flag clear, so paused implies playing.
    if (m_musicPlaying)
        m_musicPaused = true;
}

void NullAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    m_musicPaused = false;
}

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before logging, so a request of 1.5 is recorded as 1.
    m_musicVolume = clamp01(volume);
    record("setBackgroundMusicVolume", std::string(), m_musicVolume);
}

void NullAudioEngine::preloadEffect(const std::string& path) { record("preloadEffect", path); }
void NullAudioEngine::unloadEffect(const std::string& path) { record("unloadEffect", path); }

unsigned int NullAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                         float gain) {
    Call& c = record("playEffect", path, pitch);
    c.loop = loop;
    c.pan = pan;
    c.gain = gain;
    // An empty path is logged yet uses up no id.
    if (path.empty())
        return 0;
    const unsigned int id = m_nextEffectId++;
    if (m_mixer) {
        const float g = clamp01(gain);
        const float p = std::min(1.f, std::max(-1.f, pan));
        // Panning only lowers the far side: a pan of 0.5 gives left 0.5 and right 1, each times
        // the gain. The sample count is halved because frames are stereo pairs. If the mixer has
        // no free voice, the effect keeps its id but gets no map entry.
        if (unsigned int voice = m_mixer->play(m_standIn.data(), m_standIn.size() / 2, loop,
                                               g * std::min(1.f, 1.f - p), g * std::min(1.f, 1.f + p)))
            m_voiceOf[id] = voice;
    }
    return id;
}

void NullAudioEngine::listen(bool on, float seconds) {
    m_voiceOf.clear();
    // The mixer goes before the samples are cleared, because its voices point into them.
    m_mixer.reset();
    m_standIn.clear();
    if (!on)
        return;
    constexpr int kRate = 44100;
    // At least one frame is made, as the mixer refuses an empty sound; half a second gives 22050
    // frames.
    const auto frames = static_cast<size_t>(std::max(1.f, seconds * kRate));
    m_standIn.resize(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        // A 441 Hz square wave: every stand-in peaks at once, the worst case for the sum.
        const int16_t v = (f / 50) % 2 ? -19660 : 19660;
        // Two of these in step at full gain reach 39320, already over the mixer's ceiling of about
        // 29163, so the limiter has to act.
        m_standIn[2 * f] = m_standIn[2 * f + 1] = v;
    }
    m_mixer = std::make_unique<EffectMixer>(2, kRate);
    // A new mixer starts at full gain, so a volume set earlier has to be passed on.
    m_mixer->setMasterGain(m_effectsVolume);
}

// Without listening on, the stream is left as it was.
void NullAudioEngine::mixEffects(int16_t* stream, size_t frames) {
    if (m_mixer)
        m_mixer->mix(stream, frames);
}

void NullAudioEngine::stopEffect(unsigned int id) {
    record("stopEffect", std::string(), static_cast<float>(id));
    // The count test keeps the [] lookup from adding an entry for an unknown id.
    if (m_mixer && m_voiceOf.count(id))
        m_mixer->stop(m_voiceOf[id]);
}
void NullAudioEngine::pauseEffect(unsigned int id) {
    record("pauseEffect", std::string(), static_cast<float>(id));
    if (m_mixer && m_voiceOf.count(id))
        m_mixer->setPaused(m_voiceOf[id], true);
}
void NullAudioEngine::resumeEffect(unsigned int id) {
    record("resumeEffect", std::string(), static_cast<float>(id));
    if (m_mixer && m_voiceOf.count(id))
        m_mixer->setPaused(m_voiceOf[id], false);
}
// The id map is left alone: a later stop with an old id finds no voice in the mixer and changes
// nothing.
void NullAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    if (m_mixer)
        m_mixer->stopAll();
}
void NullAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    if (m_mixer)
        m_mixer->setAllPaused(true);
}
void NullAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    if (m_mixer)
        m_mixer->setAllPaused(false);
}

void NullAudioEngine::setEffectsVolume(float volume) {
    // Kept even with no mixer, so that a later listen starts at this volume.
    m_effectsVolume = clamp01(volume);
    record("setEffectsVolume", std::string(), m_effectsVolume);
    if (m_mixer)
        m_mixer->setMasterGain(m_effectsVolume);
}

} // namespace eng
