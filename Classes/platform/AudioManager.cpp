/*
 * Stands between the game and the sound engine and applies the player's stored preferences. Play
 * requests check their on/off switch in the store first, while volume changes go to both the store
 * and the engine. No preference is cached in the object: getters read the store at each call, so a
 * change takes effect at the next request. Creating the instance hands the stored volumes to the
 * engine.
 */
#include "platform/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/UserDefault.h"

namespace {
// Null before the first getInstance() and again after destoryInstance().
AudioManager* s_audioManager = nullptr;

eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
} // namespace

AudioManager::AudioManager() = default;

AudioManager* AudioManager::getInstance() {
    if (!s_audioManager) {
        s_audioManager = new AudioManager();
        // Without this the engine would play at its own volumes until a setter is called.
        audio()->setBackgroundMusicVolume(s_audioManager->getBackgroundVolumn());
        audio()->setEffectsVolume(s_audioManager->getSoundEffectVolumn());
    }
    return s_audioManager;
}

void AudioManager::destoryInstance() {
    // Gives up the reference instead of deleting, as the object is a Node. The next getInstance()
    // builds a new one and sends the volumes again.
    if (s_audioManager)
        s_audioManager->release();
    s_audioManager = nullptr;
}

// With effects off the request is dropped, not kept for later.
void AudioManager::playSound(const std::string& path) {
    if (!isCanPlaySoundEffect())
        return;
    audio()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void AudioManager::playBackgroundMusic(const std::string& path, bool /*loop*/) {
    if (!isCanPlayBackgroundMusic()) {
        audio()->pauseBackgroundMusic();
        return;
    }
    // A different path is ignored as well: to change tracks, call stopBackgroundMusic() first.
    if (audio()->isBackgroundMusicPlaying())
        return;
    audio()->playBackgroundMusic(path, true);
}

void AudioManager::stopBackgroundMusic() { audio()->stopBackgroundMusic(false); }
void AudioManager::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }
void AudioManager::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }

void AudioManager::stopAll() {
    audio()->stopBackgroundMusic(false);
    audio()->stopAllEffects();
}

void AudioManager::pauseAll() {
    audio()->pauseBackgroundMusic();
    audio()->stopAllEffects();
}

// Each half obeys its own switch, so coming back from a pause does not revive music the player
// turned off. resumeBackgroundMusic() makes no such check.
void AudioManager::resumeAll() {
    if (isCanPlayBackgroundMusic())
        audio()->resumeBackgroundMusic();
    if (isCanPlaySoundEffect())
        audio()->resumeAllEffects();
}

void AudioManager::setBackgroundVolume(float volume) {
    store()->setFloatForKey(m_keyMusicVolume.c_str(), volume);
    store()->flush();
    audio()->setBackgroundMusicVolume(volume);
}

void AudioManager::setSoundVolume(float volume) {
    store()->setFloatForKey(m_keyEffectVolume.c_str(), volume);
    store()->flush();
    audio()->setEffectsVolume(volume);
}

void AudioManager::applySoundVolume() {
    const float volume = getSoundEffectVolumn();
    if (audio()->getEffectsVolume() != volume)
        audio()->setEffectsVolume(volume);
}

// Half volume until the player has chosen one.
float AudioManager::getBackgroundVolumn() { return store()->getFloatForKey(m_keyMusicVolume.c_str(), 0.5f); }
float AudioManager::getSoundEffectVolumn() {
    return store()->getFloatForKey(m_keyEffectVolume.c_str(), 0.5f);
}

void AudioManager::storeBool(const std::string& key, bool value) {
    store()->setBoolForKey(key.c_str(), value);
    store()->flush();
}

// Only stores the switch: music already playing goes on until playBackgroundMusic() is next called
// or something else pauses it.
void AudioManager::setCanPlayBackgroundMusic(bool can) { storeBool(m_keyCanPlayMusic, can); }
void AudioManager::setCanPlaySound(bool can) {
    storeBool(m_keyCanPlayEffect, can);
    if (!can)
        audio()->stopAllEffects(); // switched off means silent now, not after the current sounds
}
void AudioManager::setHidePublic(bool hide) { storeBool(m_keyHidePublic, hide); }
void AudioManager::setVirbrate(bool vibrate) { storeBool(m_keyVibrate, vibrate); }

// Music and effects count as on until stored otherwise; the remaining switches start as off.
bool AudioManager::isCanPlayBackgroundMusic() {
    return store()->getBoolForKey(m_keyCanPlayMusic.c_str(), true);
}
bool AudioManager::isCanPlaySoundEffect() { return store()->getBoolForKey(m_keyCanPlayEffect.c_str(), true); }
bool AudioManager::isHidePublic() { return store()->getBoolForKey(m_keyHidePublic.c_str(), false); }
bool AudioManager::isVirbrate() { return store()->getBoolForKey(m_keyVibrate.c_str(), false); }
bool AudioManager::isSoundOff() { return store()->getBoolForKey(m_keySoundOff.c_str(), false); }
bool AudioManager::vibrate() { return isVirbrate(); }

// Overwrites both separate switches: with music off and effects on, setSoundOff(false) turns both
// on. The link is one-way, as setting either switch alone leaves this flag unchanged. The three
// values share one flush.
void AudioManager::setSoundOff(bool off) {
    store()->setBoolForKey(m_keySoundOff.c_str(), off);
    store()->setBoolForKey(m_keyCanPlayMusic.c_str(), !off);
    store()->setBoolForKey(m_keyCanPlayEffect.c_str(), !off);
    store()->flush();
}
