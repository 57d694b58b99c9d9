#pragma once
// Music and effects through the page's WebAudio: the browser decodes the MP3s (asynchronously, so a
// sound asked for before it is decoded starts when it is, for music, or is skipped, for an effect),
// one gain for the music and one for the effects carry the volumes. The state the game reads
// (is the music playing) is kept here, as the window's engine keeps it.
#include "engine/audio/AudioEngine.h"

#include <set>
#include <string>

namespace eng {

class WebAudioEngine : public AudioEngine {
public:
    WebAudioEngine();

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
    /// Hands the file's bytes to the browser to decode once; false (one log line) when it cannot be read.
    bool load(const std::string& path);

    std::set<std::string> m_loaded;
    std::string m_musicPath;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    unsigned int m_nextEffectId = 1;
};

} // namespace eng
