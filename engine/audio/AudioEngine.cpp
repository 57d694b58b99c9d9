/*
 * Holds the one installed audio engine, created on first request: the device engine when it opens,
 * otherwise the silent one. After a null install, the next request chooses again.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioEngine.h"

namespace eng {

namespace {
std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
} // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& engine = installed();
    if (!engine) {
        engine = createDeviceEngine();
        if (!engine)
            engine = std::make_unique<NullAudioEngine>();
    }
    return engine.get();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) { installed() = std::move(engine); }

} // namespace eng
