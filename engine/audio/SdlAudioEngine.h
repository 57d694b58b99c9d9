#pragma once
// SDL_mixer audio: it decodes the sounds and plays the music; the effects are summed by our own
// EffectMixer in the mixer's post-mix hook, which limits the sum so overlapping effects never clip.
// Sound bytes come through FileUtils.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/EffectMixer.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlAudioEngine : public AudioEngine {
public:
    /// Null (logged) when the device cannot open.
    static std::unique_ptr<SdlAudioEngine> open();
    ~SdlAudioEngine() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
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
    SdlAudioEngine() = default;
    bool loadMusic(const std::string& path);
    void freeMusic();
    Mix_Chunk* chunkFor(const std::string& path, float pitch);
    /// Runs `f` with the audio callback held off (the mixer is shared with the audio thread).
    template <class F> void locked(F&& f);
    static void postMix(void* self, uint8_t* stream, int bytes);
    bool reportMissing(const std::string& path);

    _Mix_Music* m_music = nullptr;
    std::string m_musicPath;
    std::vector<uint8_t> m_musicBytes; // the decoder streams from these, so they live as long as the music
    std::map<std::string, Mix_Chunk*> m_chunks;        // by path, as recorded
    std::map<std::string, Mix_Chunk*> m_pitchedChunks; // by path + pitch, resampled
    std::string m_pitchedKey;                          // reused: effects play at pitches every shot
    std::unique_ptr<EffectMixer> m_mixer;
    int m_frequency = 44100;
    int m_channels = 2;
    uint16_t m_format = 0;
    std::set<std::string> m_reported;
};

} // namespace eng
