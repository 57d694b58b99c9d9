// Without SDL there is no sound device yet: the game plays silently through the null engine.
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"

namespace eng {

std::unique_ptr<AudioEngine> AudioEngine::createDeviceEngine() {
    logInfo("audio", "Audio: this build has no sound device; playing silently");
    return nullptr;
}

} // namespace eng
