/*
 * Hands the sound to the shared AudioManager, then has it apply the sound volume.
 */
#include "Game/AudioBridge.h"

#include "platform/AudioManager.h"

namespace audiobridge {
void playEffect(const std::string& file) {
    AudioManager* audio = AudioManager::getInstance();
    audio->playSound(file);
    audio->applySoundVolume();
}
} // namespace audiobridge
