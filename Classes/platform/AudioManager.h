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
    void stopAll();
    /// Effects are stopped, not paused: resumeAll() does not bring them back.
    void pauseAll();
    void resumeAll();

    void setBackgroundVolume(float volume);
    void setSoundVolume(float volume);
    /// Gives the sound engine the stored effects volume when it plays at another one (a new engine,
    /// say); writes nothing, so a sound played costs no setting.
    void applySoundVolume();
    float getBackgroundVolumn();
    float getSoundEffectVolumn();

    void setCanPlayBackgroundMusic(bool can);
    void setCanPlaySound(bool can);
    void setHidePublic(bool hide);
    void setVirbrate(bool vibrate);
    bool isCanPlayBackgroundMusic();
    bool isCanPlaySoundEffect();
    bool isHidePublic();
    bool isVirbrate();
    bool isSoundOff();
    /// Only reports the stored preference; the device is not asked to vibrate.
    bool vibrate();
    /// Stores the flag and switches music and effects to the opposite.
    void setSoundOff(bool off);

private:
    AudioManager();
    void storeBool(const std::string& key, bool value);

    std::string m_keyCanPlayMusic = "CAN_PLAY_BACKGOUND_MUSIC";
    std::string m_keyCanPlayEffect = "CAN_PLAY_SOUNDEFFECT";
    std::string m_keyMusicVolume = "BACKGOUND_MUSIC_VOLUME";
    std::string m_keyEffectVolume = "SOUNDEFFECT_VOLUME";
    std::string m_keyHidePublic = "IS_HIDE_PUBLIC";
    std::string m_keySoundOff = "IS_SOUNDOFF";
    std::string m_keyVibrate = "IS_VIRBRATE";
};
