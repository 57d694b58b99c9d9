/*
 * Stands in for a sound device by logging requests and keeping just enough state to answer for the
 * music. Requests go through record(), which counts the call by name and appends it to the bounded
 * log; playBackgroundMusic and playEffect then fill in the remaining fields of that newest entry.
 * Nothing is loaded, so a path is not checked for existence.
 */
#include "engine/audio/NullAudioEngine.h"

#include "engine/base/Types.h"

namespace eng {

std::vector<NullAudioEngine::Call> NullAudioEngine::callsNamed(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& c : m_calls)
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
    m_counts.clear();
}

// Counts apart from the log, so callCount still includes entries that have dropped out: after 300
// calls the log holds the last 256, while the counts add up to 300.
void NullAudioEngine::record(const char* what, const std::string& path, float value) {
    Call c;
    c.what = what;
    c.path = path;
    c.value = value;
    ++m_counts[c.what];
    if (m_calls.size() == kKeptCalls)
        m_calls.pop_front();
    m_calls.push_back(std::move(c));
}

void NullAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
}

void NullAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path);
    // record() has just appended this call, so back() is its entry.
    m_calls.back().loop = loop;
    m_musicPath = path;
    // An empty path leaves nothing playing, even if a track was playing before.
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
    // A pause without a track leaves the flag clear, so isMusicPaused stays false.
    if (m_musicPlaying)
        m_musicPaused = true;
}

void NullAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    m_musicPaused = false;
}

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clamp01(volume);
    // The clamped volume is logged, not the requested one: 1.5 is recorded as 1.
    record("setBackgroundMusicVolume", std::string(), m_musicVolume);
}

void NullAudioEngine::preloadEffect(const std::string& path) { record("preloadEffect", path); }
void NullAudioEngine::unloadEffect(const std::string& path) { record("unloadEffect", path); }

unsigned int NullAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                         float gain) {
    record("playEffect", path, pitch);
    Call& c = m_calls.back();
    c.loop = loop;
    c.pan = pan;
    c.gain = gain;
    // An empty path gives 0, the id for nothing played, and uses up no number; the first real
    // effect gets 1.
    return path.empty() ? 0 : m_nextEffectId++;
}

void NullAudioEngine::stopEffect(unsigned int id) {
    record("stopEffect", std::string(), static_cast<float>(id));
}
void NullAudioEngine::pauseEffect(unsigned int id) {
    record("pauseEffect", std::string(), static_cast<float>(id));
}
void NullAudioEngine::resumeEffect(unsigned int id) {
    record("resumeEffect", std::string(), static_cast<float>(id));
}
void NullAudioEngine::stopAllEffects() { record("stopAllEffects"); }
void NullAudioEngine::pauseAllEffects() { record("pauseAllEffects"); }
void NullAudioEngine::resumeAllEffects() { record("resumeAllEffects"); }

void NullAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clamp01(volume);
    record("setEffectsVolume", std::string(), m_effectsVolume);
}

} // namespace eng
