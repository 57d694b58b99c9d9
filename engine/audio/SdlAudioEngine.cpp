/*
 * Plays music and sound effects on a real device through SDL2 and SDL_mixer, whose functions are
 * looked up at run time and called through a table of pointers. open() builds the engine step by
 * step and gives null when a needed step fails. Music bytes go to SDL_mixer, which plays them as
 * its one music track. Effects are decoded into chunks cached by path, resampled when another
 * pitch is asked for, then handed as raw samples to the EffectMixer, which postMix() runs on each
 * buffer of output. The caches own the samples and the voices only point at them, so a voice has
 * to end before its chunk is freed.
 */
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
    X(Mix_SetPostMix)

// One pointer per listed function, its type taken from the SDL_mixer header. decltype does not
// evaluate its operand, so naming the function here creates no link dependency. The struct has to
// stay above the Mix_ defines further down, or the names in the list would expand to g_mixer
// members.
struct MixerFunctions {
#define REEFSHOT_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    REEFSHOT_MIXER_FUNCTIONS(REEFSHOT_MIXER_POINTER)
#undef REEFSHOT_MIXER_POINTER
};
MixerFunctions g_mixer;

// F is deduced from the pointer to fill, so the symbol is cast to the type the header declares. A
// missing symbol leaves the pointer null.
template <class F> bool findMixerFunction(void* library, const char* name, F*& out) {
    out = reinterpret_cast<F*>(dlsym(library, name));
    if (!out)
        logInfo("audio", "Audio: the mixer library has no %s", name);
    return out != nullptr;
}

/// True once the library and every function below were found (logged once when not).
bool loadMixer() {
    // A function-local static runs its initialiser once, so a failure is remembered too and later
    // calls neither retry nor log again. The library is not closed after a success, which keeps
    // the pointers in g_mixer valid.
    static const bool loaded = [] {
        void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            logInfo("audio", "Audio: no mixer library (%s); playing silently", dlerror());
            return false;
        }
        bool ok = true;
// The lookup stands left of && so that it runs even after an earlier miss, and the log names each
// missing function instead of just the first.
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
// A macro is not expanded again inside its own result, so the name after the dot stays a plain
// member. A newly used mixer function needs an entry in the list above and a define here,
// otherwise the call needs the library at link time.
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
#define Mix_SetPostMix g_mixer.Mix_SetPostMix

// A null from open() passes through unchanged, so the caller has to check for it.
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
        // Mix_GetError is itself a macro for SDL_GetError, so it needs no pointer in the table.
        logInfo("audio", "Audio: cannot open the sound device (%s); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 44100, channels = 2;
    uint16_t format = 0;
    // The device may open with other settings than those requested, so the real ones are read
    // back. The frame sizes and the effect mixer below depend on them.
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || channels < 1 || channels > 2) {
        // Our effects bus sums 16-bit mono or stereo; the device was asked for exactly that.
        logInfo("audio", "Audio: the sound device offers an unusable format; playing silently");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioEngine> engine(new SdlAudioEngine());
    Mix_AllocateChannels(0); // the mixer's channels stay unused: they would sum with clipping
    engine->m_frequency = frequency;
    engine->m_format = format;
    engine->m_channels = channels;
    engine->m_mixer = std::make_unique<EffectMixer>(channels, frequency);
    // Registered last, because the audio thread may call the hook at once and it reads m_channels
    // and m_mixer. The hook keeps the raw address, which stays the same when the unique_ptr is
    // moved.
    Mix_SetPostMix(&SdlAudioEngine::postMix, engine.get());
    return engine;
}

// Called by SDL_mixer with its finished buffer, music included. The size comes in bytes: in stereo
// a frame is 2 * 2 = 4 bytes, so 4096 bytes are 1024 frames.
void SdlAudioEngine::postMix(void* self, uint8_t* stream, int bytes) {
    auto* engine = static_cast<SdlAudioEngine*>(self);
    const size_t frame = sizeof(int16_t) * static_cast<size_t>(engine->m_channels);
    engine->m_mixer->mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / frame);
}

template <class F> void SdlAudioEngine::locked(F&& f) {
    SDL_LockAudio();
    f(*m_mixer);
    SDL_UnlockAudio();
}

// The hook goes first, since it uses m_mixer and reads chunk samples that the loops below free.
// The device closes only after music and chunks are released.
SdlAudioEngine::~SdlAudioEngine() {
    Mix_SetPostMix(nullptr, nullptr);
    freeMusic();
    for (auto& kv : m_chunks)
        Mix_FreeChunk(kv.second);
    for (auto& kv : m_pitchedChunks)
        Mix_FreeChunk(kv.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// insert() reports true only for a new path, so an effect missing on every shot is logged once.
// The result is always false, which lets loadMusic() return it directly.
bool SdlAudioEngine::reportMissing(const std::string& path) {
    if (m_reported.insert(path).second)
        logWarning("audio", "Audio: sound \"%s\" not found or unreadable", path.c_str());
    return false;
}

// The music is freed before its bytes are cleared because the decoder still reads from them. Also
// fine to call with nothing loaded.
void SdlAudioEngine::freeMusic() {
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
    }
    m_music = nullptr;
    m_musicPath.clear();
    m_musicBytes.clear();
}

// Asking for the loaded path again keeps it. Any other path drops the current music before the new
// file is checked, so a failed load leaves no music at all.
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
    // SDL_RWFromConstMem does not copy, so m_musicBytes must not change while m_music exists. The
    // 1 passed to the loader makes it close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(m_musicBytes.data(), static_cast<int>(m_musicBytes.size()));
    m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m_music) {
        m_musicBytes.clear();
        return reportMissing(path);
    }
    // Set only after a successful load, so the early return above never matches a path that
    // failed.
    m_musicPath = path;
    return true;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) { loadMusic(path); }

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!loadMusic(path))
        return;
    // Scales 0..1 to the mixer's 0..128, so 0.5 becomes 64 and 0.3 (38.4) becomes 38.
    Mix_VolumeMusic(static_cast<int>(std::lround(m_musicVolume * MIX_MAX_VOLUME)));
    // -1 repeats until stopped, 1 plays the track once.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0)
        logWarning("audio", "Audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
}

// Without releaseData the track stays loaded, and playing the same path again skips the file read.
void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData)
        freeMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() { Mix_PauseMusic(); }
void SdlAudioEngine::resumeBackgroundMusic() { Mix_ResumeMusic(); }
// Paused music still counts as playing for SDL_mixer, hence the second test.
bool SdlAudioEngine::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clamp01(volume);
    Mix_VolumeMusic(static_cast<int>(std::lround(m_musicVolume * MIX_MAX_VOLUME)));
}

// Returns a chunk owned by one of the two caches, valid until unloadEffect() or the destructor, or
// null when the sound cannot be loaded. If a resampled copy cannot be made, the sound is returned
// at its recorded pitch.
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
        // SDL_mixer converts the sound to the opened device's format while loading, which is why
        // the code below can read abuf as 16-bit samples with m_channels per frame.
        base = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr; // decodes fully, so the bytes may go
        if (!base)
            return reportMissing(path), nullptr;
        m_chunks[path] = base;
    }
    // A pitch within about 0.01 of normal uses the recording itself: 1.005 does, 1.02 gets a copy.
    // Zero or negative pitches stop here, before the division by pitch.
    if (std::fabs(pitch - 1.f) < 0.01f || pitch <= 0.f || m_format != AUDIO_S16SYS)
        return base;

    // The mixer cannot change pitch; a resampled copy plays faster or slower (and higher or lower).
    char key[32];
    // Two decimals limit how many copies pile up: 1.231 and 1.234 both give "#1.23" and share
    // whichever copy was made first.
    std::snprintf(key, sizeof key, "#%.2f", pitch);
    m_pitchedKey.assign(path);
    m_pitchedKey += key;
    const std::string& pitchedKey = m_pitchedKey;
    auto p = m_pitchedChunks.find(pitchedKey);
    if (p != m_pitchedChunks.end())
        return p->second;
    const auto* src = reinterpret_cast<const int16_t*>(base->abuf);
    size_t frames = base->alen / (sizeof(int16_t) * m_channels);
    // 44100 frames at pitch 1.5 become 29400, at 0.5 they become 88200.
    size_t outFrames = static_cast<size_t>(frames / pitch);
    // Also catches an empty recording, for which frames - 1 below would wrap around.
    if (outFrames == 0)
        return base;
    // SDL's allocator, because Mix_FreeChunk gives the samples back with SDL_free.
    auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * m_channels * sizeof(int16_t)));
    if (!out)
        return base;
    for (size_t i = 0; i < outFrames; ++i) {
        // Linear interpolation between two source frames. At pitch 1.5, output frame 1 sits at 1.5
        // and is half frame 1, half frame 2. At the end both indexes stop at the last frame, which
        // is then repeated.
        double pos = i * static_cast<double>(pitch);
        size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
        size_t i1 = std::min(i0 + 1, frames - 1);
        double t = pos - static_cast<double>(i0);
        for (int c = 0; c < m_channels; ++c)
            out[i * m_channels + c] =
                static_cast<int16_t>(src[i0 * m_channels + c] * (1.0 - t) + src[i1 * m_channels + c] * t);
    }
    // The new chunk takes this buffer without copying it, so on failure the buffer has to be freed
    // here.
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
    // chunkFor() caches the recording before any pitched copy, so without a base chunk there are
    // no copies to look for.
    if (it == m_chunks.end())
        return;
    // Stop the voices still reading it before freeing the samples under them.
    auto release = [this](Mix_Chunk* chunk) {
        locked([chunk](EffectMixer& m) { m.stopUsing(reinterpret_cast<const int16_t*>(chunk->abuf)); });
        Mix_FreeChunk(chunk);
    };
    release(it->second);
    m_chunks.erase(it);
    for (auto p = m_pitchedChunks.begin(); p != m_pitchedChunks.end();) {
        // Comparing up to and including the "#" keeps other paths out: "hit.wav" matches
        // "hit.wav#1.20" but not "hit.wav2#1.20".
        if (p->first.compare(0, path.size() + 1, path + "#") == 0) {
            release(p->second);
            p = m_pitchedChunks.erase(p);
        } else {
            ++p;
        }
    }
}

// Returns 0 as well when the sound cannot be loaded. The mixer gets a pointer into the cached
// chunk, not a chunk of its own.
unsigned int SdlAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                        float gain) {
    Mix_Chunk* chunk = chunkFor(path, pitch);
    if (!chunk)
        return 0;
    const float g = clamp01(gain);
    const float p = std::min(1.f, std::max(-1.f, pan));
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(m_channels));
    unsigned int id = 0;
    locked([&](EffectMixer& m) {
        // Panning only lowers one of the two gains: at pan 0 both are g, at 0.5 they are 0.5 g and
        // g, at -1 they are g and 0.
        id = m.play(samples, frames, loop, g * std::min(1.f, 1.f - p), g * std::min(1.f, 1.f + p));
    });
    return id; // 0 when every voice is busy: this one is dropped
}

void SdlAudioEngine::stopEffect(unsigned int id) {
    locked([id](EffectMixer& m) { m.stop(id); });
}
void SdlAudioEngine::pauseEffect(unsigned int id) {
    locked([id](EffectMixer& m) { m.setPaused(id, true); });
}
void SdlAudioEngine::resumeEffect(unsigned int id) {
    locked([id](EffectMixer& m) { m.setPaused(id, false); });
}
void SdlAudioEngine::stopAllEffects() {
    locked([](EffectMixer& m) { m.stopAll(); });
}
void SdlAudioEngine::pauseAllEffects() {
    locked([](EffectMixer& m) { m.setAllPaused(true); });
}
void SdlAudioEngine::resumeAllEffects() {
    locked([](EffectMixer& m) { m.setAllPaused(false); });
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    // Kept apart from each effect's own gain: playEffect() does not multiply it in, the mixer
    // receives it as master gain.
    m_effectsVolume = clamp01(volume);
    locked([this](EffectMixer& m) { m.setMasterGain(m_effectsVolume); });
}

} // namespace eng
