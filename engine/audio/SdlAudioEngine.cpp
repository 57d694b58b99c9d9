#include "engine/audio/SdlAudioEngine.h"

#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/io/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
constexpr int kEffectChannels = 32;

// The mixer library is opened the first time a sound device is asked for rather than linked: it
// brings some twenty more libraries (MIDI, codecs, sound servers) that a headless run, which never
// plays a sound, would otherwise map at every start.
#define REEFSHOT_MIXER_FUNCTIONS(X)                                                                          \
    X(Mix_Init)                                                                                              \
    X(Mix_Quit)                                                                                              \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_AllocateChannels)                                                                                  \
    X(Mix_QuerySpec)                                                                                         \
    X(Mix_LoadMUS_RW)                                                                                        \
    X(Mix_FreeMusic)                                                                                         \
    X(Mix_PlayMusic)                                                                                         \
    X(Mix_HaltMusic)                                                                                         \
    X(Mix_PauseMusic)                                                                                        \
    X(Mix_ResumeMusic)                                                                                       \
    X(Mix_PlayingMusic)                                                                                      \
    X(Mix_PausedMusic)                                                                                       \
    X(Mix_VolumeMusic)                                                                                       \
    X(Mix_LoadWAV_RW)                                                                                        \
    X(Mix_QuickLoad_RAW)                                                                                     \
    X(Mix_FreeChunk)                                                                                         \
    X(Mix_PlayChannel)                                                                                       \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_Pause)                                                                                             \
    X(Mix_Resume)                                                                                            \
    X(Mix_Playing)                                                                                           \
    X(Mix_GetChunk)                                                                                          \
    X(Mix_Volume)                                                                                            \
    X(Mix_SetPanning)

struct MixerFunctions {
#define REEFSHOT_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    REEFSHOT_MIXER_FUNCTIONS(REEFSHOT_MIXER_POINTER)
#undef REEFSHOT_MIXER_POINTER
};
MixerFunctions g_mixer;

template <class F> bool findMixerFunction(void* library, const char* name, F*& out) {
    out = reinterpret_cast<F*>(dlsym(library, name));
    if (!out)
        logInfo("audio", "Audio: the mixer library has no %s", name);
    return out != nullptr;
}

/// True once the library and every function below were found (logged once when not).
bool loadMixer() {
    static const bool loaded = [] {
        void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            logInfo("audio", "Audio: no mixer library (%s); playing silently", dlerror());
            return false;
        }
        bool ok = true;
#define REEFSHOT_MIXER_FIND(name) ok = findMixerFunction(lib, #name, g_mixer.name) && ok;
        REEFSHOT_MIXER_FUNCTIONS(REEFSHOT_MIXER_FIND)
#undef REEFSHOT_MIXER_FIND
        return ok;
    }();
    return loaded;
}
} // namespace

// From here on the calls go through the pointers found at load, under the names the mixer gives them.
#define Mix_Init g_mixer.Mix_Init
#define Mix_Quit g_mixer.Mix_Quit
#define Mix_OpenAudio g_mixer.Mix_OpenAudio
#define Mix_CloseAudio g_mixer.Mix_CloseAudio
#define Mix_AllocateChannels g_mixer.Mix_AllocateChannels
#define Mix_QuerySpec g_mixer.Mix_QuerySpec
#define Mix_LoadMUS_RW g_mixer.Mix_LoadMUS_RW
#define Mix_FreeMusic g_mixer.Mix_FreeMusic
#define Mix_PlayMusic g_mixer.Mix_PlayMusic
#define Mix_HaltMusic g_mixer.Mix_HaltMusic
#define Mix_PauseMusic g_mixer.Mix_PauseMusic
#define Mix_ResumeMusic g_mixer.Mix_ResumeMusic
#define Mix_PlayingMusic g_mixer.Mix_PlayingMusic
#define Mix_PausedMusic g_mixer.Mix_PausedMusic
#define Mix_VolumeMusic g_mixer.Mix_VolumeMusic
#define Mix_LoadWAV_RW g_mixer.Mix_LoadWAV_RW
#define Mix_QuickLoad_RAW g_mixer.Mix_QuickLoad_RAW
#define Mix_FreeChunk g_mixer.Mix_FreeChunk
#define Mix_PlayChannel g_mixer.Mix_PlayChannel
#define Mix_HaltChannel g_mixer.Mix_HaltChannel
#define Mix_Pause g_mixer.Mix_Pause
#define Mix_Resume g_mixer.Mix_Resume
#define Mix_Playing g_mixer.Mix_Playing
#define Mix_GetChunk g_mixer.Mix_GetChunk
#define Mix_Volume g_mixer.Mix_Volume
#define Mix_SetPanning g_mixer.Mix_SetPanning

std::unique_ptr<AudioEngine> AudioEngine::createDeviceEngine() { return SdlAudioEngine::open(); }

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo("audio", "Audio: no sound device (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    if (!loadMixer()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logInfo("audio", "Audio: cannot open the sound device (%s); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioEngine> engine(new SdlAudioEngine());
    Mix_AllocateChannels(kEffectChannels);
    engine->m_channelIds.assign(kEffectChannels, 0);
    engine->m_channelGain.assign(kEffectChannels, 1.f);
    int channels = 2;
    Mix_QuerySpec(&engine->m_frequency, &engine->m_format, &channels);
    engine->m_channels = channels;
    return engine;
}

SdlAudioEngine::~SdlAudioEngine() {
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& kv : m_chunks)
        Mix_FreeChunk(kv.second);
    for (auto& kv : m_pitchedChunks)
        Mix_FreeChunk(kv.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioEngine::reportMissing(const std::string& path) {
    if (m_reported.insert(path).second)
        logWarning("audio", "Audio: sound \"%s\" not found or unreadable", path.c_str());
    return false;
}

void SdlAudioEngine::freeMusic() {
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
    }
    m_music = nullptr;
    m_musicPath.clear();
    m_musicBytes.clear();
}

bool SdlAudioEngine::loadMusic(const std::string& path) {
    if (m_music && m_musicPath == path)
        return true;
    freeMusic();
    FileUtils* fu = FileUtils::getInstance();
    if (path.empty() || !fu->isFileExist(path))
        return reportMissing(path);
    m_musicBytes = fu->getDataFromFile(path);
    if (m_musicBytes.empty())
        return reportMissing(path);
    SDL_RWops* rw = SDL_RWFromConstMem(m_musicBytes.data(), static_cast<int>(m_musicBytes.size()));
    m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m_music) {
        m_musicBytes.clear();
        return reportMissing(path);
    }
    m_musicPath = path;
    return true;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) { loadMusic(path); }

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!loadMusic(path))
        return;
    Mix_VolumeMusic(static_cast<int>(std::lround(m_musicVolume * MIX_MAX_VOLUME)));
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0)
        logWarning("audio", "Audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData)
        freeMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() { Mix_PauseMusic(); }
void SdlAudioEngine::resumeBackgroundMusic() { Mix_ResumeMusic(); }
bool SdlAudioEngine::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clamp01(volume);
    Mix_VolumeMusic(static_cast<int>(std::lround(m_musicVolume * MIX_MAX_VOLUME)));
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path, float pitch) {
    Mix_Chunk* base = nullptr;
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) {
        base = it->second;
    } else {
        FileUtils* fu = FileUtils::getInstance();
        if (path.empty() || !fu->isFileExist(path))
            return reportMissing(path), nullptr;
        std::vector<uint8_t> bytes = fu->getDataFromFile(path);
        SDL_RWops* rw =
            bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        base = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr; // decodes fully, so the bytes may go
        if (!base)
            return reportMissing(path), nullptr;
        m_chunks[path] = base;
    }
    if (std::fabs(pitch - 1.f) < 0.01f || pitch <= 0.f || m_format != AUDIO_S16SYS)
        return base;

    // The mixer cannot change pitch; a resampled copy plays faster or slower (and higher or lower).
    char key[32];
    std::snprintf(key, sizeof key, "#%.2f", pitch);
    std::string pitchedKey = path + key;
    auto p = m_pitchedChunks.find(pitchedKey);
    if (p != m_pitchedChunks.end())
        return p->second;
    const auto* src = reinterpret_cast<const int16_t*>(base->abuf);
    size_t frames = base->alen / (sizeof(int16_t) * m_channels);
    size_t outFrames = static_cast<size_t>(frames / pitch);
    if (outFrames == 0)
        return base;
    auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * m_channels * sizeof(int16_t)));
    if (!out)
        return base;
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = i * static_cast<double>(pitch);
        size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
        size_t i1 = std::min(i0 + 1, frames - 1);
        double t = pos - static_cast<double>(i0);
        for (int c = 0; c < m_channels; ++c)
            out[i * m_channels + c] =
                static_cast<int16_t>(src[i0 * m_channels + c] * (1.0 - t) + src[i1 * m_channels + c] * t);
    }
    Mix_Chunk* pitched = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out),
                                           static_cast<Uint32>(outFrames * m_channels * sizeof(int16_t)));
    if (!pitched) {
        SDL_free(out);
        return base;
    }
    pitched->allocated = 1; // let Mix_FreeChunk free the samples too
    m_pitchedChunks[pitchedKey] = pitched;
    return pitched;
}

void SdlAudioEngine::preloadEffect(const std::string& path) { chunkFor(path, 1.f); }

void SdlAudioEngine::unloadEffect(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it == m_chunks.end())
        return;
    // Stop channels still playing it before freeing the samples under them.
    for (int ch = 0; ch < kEffectChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second)
            Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
    for (auto p = m_pitchedChunks.begin(); p != m_pitchedChunks.end();) {
        if (p->first.compare(0, path.size() + 1, path + "#") == 0) {
            for (int ch = 0; ch < kEffectChannels; ++ch)
                if (Mix_Playing(ch) && Mix_GetChunk(ch) == p->second)
                    Mix_HaltChannel(ch);
            Mix_FreeChunk(p->second);
            p = m_pitchedChunks.erase(p);
        } else {
            ++p;
        }
    }
}

unsigned int SdlAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                        float gain) {
    Mix_Chunk* chunk = chunkFor(path, pitch);
    if (!chunk)
        return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kEffectChannels)
        return 0; // every channel busy: drop this one
    m_channelGain[ch] = clamp01(gain);
    Mix_Volume(ch, static_cast<int>(std::lround(m_effectsVolume * m_channelGain[ch] * MIX_MAX_VOLUME)));
    float p = std::min(1.f, std::max(-1.f, pan));
    Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + p))));
    unsigned int id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    m_channelIds[ch] = id;
    return id;
}

int SdlAudioEngine::channelOf(unsigned int id) const {
    if (id == 0)
        return -1;
    for (int ch = 0; ch < kEffectChannels; ++ch)
        if (m_channelIds[ch] == id)
            return ch;
    return -1;
}

void SdlAudioEngine::stopEffect(unsigned int id) {
    int ch = channelOf(id);
    if (ch >= 0)
        Mix_HaltChannel(ch);
}
void SdlAudioEngine::pauseEffect(unsigned int id) {
    int ch = channelOf(id);
    if (ch >= 0)
        Mix_Pause(ch);
}
void SdlAudioEngine::resumeEffect(unsigned int id) {
    int ch = channelOf(id);
    if (ch >= 0)
        Mix_Resume(ch);
}
void SdlAudioEngine::stopAllEffects() { Mix_HaltChannel(-1); }
void SdlAudioEngine::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudioEngine::resumeAllEffects() { Mix_Resume(-1); }

void SdlAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clamp01(volume);
    for (int ch = 0; ch < kEffectChannels; ++ch)
        Mix_Volume(ch, static_cast<int>(std::lround(m_effectsVolume * m_channelGain[ch] * MIX_MAX_VOLUME)));
}

} // namespace eng
