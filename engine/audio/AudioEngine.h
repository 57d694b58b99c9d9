#pragma once
// Music and sound effects behind one face. The game reaches it through AudioEngine::getInstance();
// the first call opens the sound device and falls back to silent (null) audio when there is none.
// Paths are resource names read through FileUtils, so the resource package answers first.
#include <memory>
#include <string>

namespace eng {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    /// The installed engine; on first use tries the sound device, else installs null audio (one log line).
    static AudioEngine* getInstance();
    /// Replaces the installed engine (tests install a NullAudioEngine; null uninstalls).
    static void install(std::unique_ptr<AudioEngine> engine);
    static void destroyInstance() { install(nullptr); }
    /// The SDL_mixer engine, or null (logged) when the device cannot open.
    static std::unique_ptr<AudioEngine> createDeviceEngine();

    // Background music: one track at a time.
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    /// Replaces any playing track. A missing or unreadable file logs one line and plays nothing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// Stops the track; `releaseData` also frees its decoded data.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while a track plays (not while paused or stopped).
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// 0..1 (clamped).
    virtual void setBackgroundMusicVolume(float volume) = 0;
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    // Effects: many at once, each with its own id (0 when nothing played).
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    /// `pitch` 1 is as recorded; `pan` -1 left .. 1 right; `gain` 0..1 on top of the effects volume.
    virtual unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.f,
                                    float pan = 0.f, float gain = 1.f) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    float getEffectsVolume() const { return m_effectsVolume; }

protected:
    // Both engines keep the clamped volumes here; only applying them differs.
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
};

} // namespace eng
