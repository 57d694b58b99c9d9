#pragma once
// Silent audio that remembers what it was asked, so tests can assert what played, and the game runs
// on machines without a sound device. It keeps the same state a real engine would report.
// Only the latest calls are kept (a bounded ring) plus a count per call name, so a long headless
// run does not grow with every sound it would have played.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/EffectMixer.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class NullAudioEngine : public AudioEngine {
public:
    struct Call {
        std::string what;  ///< method name, e.g. "playEffect"
        std::string path;  ///< empty for calls without one
        float value = 0.f; ///< volume, or the effect's pitch
        float pan = 0.f;
        float gain = 0.f;
        bool loop = false;
    };

    /// How many recent calls are kept; older ones only count.
    static constexpr size_t kKeptCalls = 256;

    /// The latest calls, oldest first (at most kKeptCalls).
    std::vector<Call> getCalls() const;
    /// Kept calls named `what`, in order.
    std::vector<Call> callsNamed(const std::string& what) const;
    /// Every call named `what` since the last clearCalls, kept or not.
    size_t callCount(const std::string& what) const;
    void clearCalls();
    const std::string& getMusicPath() const { return m_musicPath; }
    bool isMusicPaused() const { return m_musicPaused; }
    /// While listening, every effect played also starts a stand-in voice on the same effects bus
    /// the device engine uses: a tone as loud as the loudest of our effects (0.6 of full scale) and
    /// as long as `seconds`. mixEffects() then gives what a speaker would get, 44.1 kHz stereo.
    void listen(bool on, float seconds = 0.25f);
    void mixEffects(int16_t* stream, size_t frames);

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return m_musicPlaying && !m_musicPaused; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                            float gain = 1.f) override;
    void stopEffect(unsigned int id) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    /// The new call's record, to fill in further.
    Call& record(const char* what, const std::string& path = std::string(), float value = 0.f);

    // A ring of the latest calls: once full, each call reuses the oldest record and its strings'
    // room, so an effect played every shot costs no allocation.
    std::vector<Call> m_calls;
    size_t m_oldest = 0;
    std::map<std::string, size_t, std::less<>> m_counts;
    std::string m_musicPath;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    unsigned int m_nextEffectId = 1;
    std::unique_ptr<EffectMixer> m_mixer;           // only while listening
    std::vector<int16_t> m_standIn;                 // the tone every listened effect plays
    std::map<unsigned int, unsigned int> m_voiceOf; // effect id -> mixer voice, while listening
};

} // namespace eng
