/*
 * Silences sound when focus goes and brings it back on return, with one flag so that repeated
 * calls act on the audio once, while the application is told every time.
 */
#include "engine/runtime/FocusPause.h"

#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Application.h"

namespace eng {

void FocusPause::lose() {
    if (!m_soundHeld) {
        AudioEngine* audio = AudioEngine::getInstance();
        // Must be read before the pause, while it still tells whether music was on.
        m_musicWasPlaying = audio->isBackgroundMusicPlaying();
        audio->pauseBackgroundMusic();
        audio->pauseAllEffects();
        m_soundHeld = true;
    }
    if (Application* app = Application::getInstance())
        app->enterBackground();
}

void FocusPause::regain() {
    if (m_soundHeld) {
        AudioEngine* audio = AudioEngine::getInstance();
        if (m_musicWasPlaying)
            audio->resumeBackgroundMusic();
        audio->resumeAllEffects();
        m_soundHeld = false;
    }
    if (Application* app = Application::getInstance())
        app->enterForeground();
}

} // namespace eng
