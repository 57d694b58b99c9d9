#pragma once
// The game's one door to music and effects. Preferences live in the user-default store, so they
// survive restarts; every setter writes and flushes the store at once.
#include "engine/scene/Node.h"

#include <string>

class AudioManager : public eng::Node {
public:
    static AudioManager* getInstance();
    static void destoryInstance();

    void playSound(const std::string& path);
    /// Keeps a track that is already playing; always loops. Pauses the music when music is off.
    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    void setBackgroundVolume(float volume);
    void setSoundVolume(float volume);
    float getBackgroundVolumn();
    float getSoundEffectVolumn();

    /// The stored switches; both default to on.
    bool isCanPlayBackgroundMusic();
    bool isCanPlaySoundEffect();

private:
    AudioManager();

    std::string m_keyCanPlayMusic = "CAN_PLAY_BACKGOUND_MUSIC";
    std::string m_keyCanPlayEffect = "CAN_PLAY_SOUNDEFFECT";
    std::string m_keyMusicVolume = "BACKGOUND_MUSIC_VOLUME";
    std::string m_keyEffectVolume = "SOUNDEFFECT_VOLUME";
};
