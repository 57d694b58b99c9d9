/*
 * Plays music and effects through the page's WebAudio. load() reads a file once and hands its
 * bytes to the browser, which decodes them later into a buffer kept by path; a.start then builds a
 * source from that buffer. Music that is not decoded yet waits for its buffer, while an effect is
 * dropped. The C++ side keeps the loaded paths, volumes and music flags, and Module.audio keeps
 * the sounds themselves. createDeviceEngine must succeed first, since it creates Module.audio,
 * which the other calls use unchecked.
 */
#include "engine/web/WebAudioEngine.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>

namespace eng {

namespace {
// The page's sound: one context, a gain per kind, decoded buffers by path, playing sources by id
// (0 is the music). A browser lets a context sound only after the player's first press.
EM_JS(int, web_audio_init, (), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx)
        return 0;
    var ctx = new Ctx();
    var a = Module.audio = {ctx : ctx, buffers : {}, waiting : {}, playing : {}};
    a.music = ctx.createGain();
    a.effects = ctx.createGain();
    a.music.connect(ctx.destination);
    a.effects.connect(ctx.destination);
    var wake = function() {
        // The listeners stay for the page's life, so a context suspended again later also wakes at
        // the next press. They listen in the capture phase, ahead of handlers on the elements
        // pressed.
        if (ctx.state == "suspended")
            ctx.resume();
    };
    [ "pointerdown", "keydown", "touchstart" ].forEach(
        function(e) { window.addEventListener(e, wake, true); });
    a.start = function(id, path, loop, rate, pan, gain, offset) {
        // False tells the caller that nothing is decoded under this path; each caller decides
        // whether to wait or give up.
        var buffer = a.buffers[path];
        if (!buffer)
            return false;
        // A source can be started only once, so every play and every resume builds a new one.
        var source = ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = !!loop;
        source.playbackRate.value = rate;
        var node = ctx.createGain();
        node.gain.value = gain;
        source.connect(node);
        var out = node;
        // Without stereo panner support the sound plays unpanned.
        if (pan != 0 && ctx.createStereoPanner) {
            var panner = ctx.createStereoPanner();
            panner.pan.value = pan;
            node.connect(panner);
            out = panner;
        }
        out.connect(id == 0 ? a.music : a.effects);
        // `began` is the moment the sound would have started from its beginning at this rate. At
        // time 10 with offset 3 and rate 1.5 it is 8.
        var entry = {
            source : source,
            path : path,
            loop : loop,
            rate : rate,
            pan : pan,
            gain : gain,
            began : ctx.currentTime - offset / rate,
            offset : offset
        };
        // The id may belong to a newer source by now, as 0 does after a change of music, so only
        // the entry's own source may remove it.
        source.onended = function() {
            if (a.playing[id] == entry)
                delete a.playing[id];
        };
        // The offset of a looping sound grows past its length: 25 seconds into a 10 second buffer
        // starts at 5.
        source.start(0, offset % buffer.duration);
        a.playing[id] = entry;
        return true;
    };
    a.stop = function(id, keepOffset) {
        var e = a.playing[id];
        if (!e)
            return null;
        delete a.playing[id];
        // Stopping a source also fires its ended event; the entry is already gone, so the handler
        // is dropped.
        e.source.onended = null;
        // An exception from stop() must not keep the caller from getting the entry back.
        try {
            e.source.stop();
        } catch (err) {
        }
        // Position within the sound in seconds: with `began` 8 and rate 1.5, stopping at 12 gives
        // 6.
        e.offset = (ctx.currentTime - e.began) * e.rate;
        return e;
    };
    return 1;
});

// The slice is needed: decodeAudioData takes its buffer away from the caller, which must not
// happen to the program's own memory.
EM_JS(void, web_audio_decode, (const char* path, const uint8_t* data, int size), {
    var a = Module.audio;
    var name = UTF8ToString(path);
    a.ctx.decodeAudioData(HEAPU8.slice(data, data + size).buffer)
        .then(function(buffer) {
            a.buffers[name] = buffer;
            // Music asked for while it was decoding starts now, unless it was paused or replaced.
            var w = a.waiting[name];
            if (w) {
                delete a.waiting[name];
                if (a.wantedMusic == name && !a.musicPaused)
                    a.start(0, name, w.loop, 1, 0, 1, 0);
            }
        })
        .catch(function(e) {
            console.warn("reefshot: the browser cannot decode the sound " + name + ": " + e);
        });
});

// The old music stops even if the new one is still decoding. In that case the loop flag is left in
// `waiting`, and the decoder's callback starts the music.
EM_JS(void, web_audio_play_music, (const char* path, int loop), {
    var a = Module.audio;
    var name = UTF8ToString(path);
    a.stop(0);
    a.wantedMusic = name;
    a.musicPaused = false;
    if (!a.start(0, name, loop, 1, 0, 1, 0))
        a.waiting[name] = {loop : loop};
});

// Clearing wantedMusic also keeps a decode that finishes later from starting the stopped music.
EM_JS(void, web_audio_stop_music, (int release), {
    var a = Module.audio;
    a.stop(0);
    if (release && a.wantedMusic)
        delete a.buffers[a.wantedMusic];
    a.wantedMusic = null;
});

// A source cannot pause, so it is stopped and its entry, with the offset reached, is kept for the
// resume. Music still decoding has no entry; musicPaused alone holds it back.
EM_JS(void, web_audio_pause, (int id), {
    var a = Module.audio;
    if (id == 0)
        a.musicPaused = true;
    var e = a.stop(id);
    if (e)
        (a.paused = a.paused || {})[id] = e;
});

EM_JS(void, web_audio_resume, (int id), {
    var a = Module.audio;
    if (id == 0)
        a.musicPaused = false;
    var e = (a.paused || {})[id];
    if (!e) {
        // Music paused before it had decoded starts from its beginning now.
        if (id == 0 && a.wantedMusic && !a.playing[0] && a.buffers[a.wantedMusic])
            a.start(0, a.wantedMusic, a.waiting[a.wantedMusic] ? a.waiting[a.wantedMusic].loop : 1, 1, 0, 1,
                    0);
        return;
    }
    delete a.paused[id];
    a.start(id, e.path, e.loop, e.rate, e.pan, e.gain, e.offset);
});

EM_JS(int, web_audio_play_effect, (int id, const char* path, int loop, float rate, float pan, float gain),
      { return Module.audio.start(id, UTF8ToString(path), loop, rate, pan, gain, 0) ? 1 : 0; });

// The paused entry goes too, so a later resume cannot bring the effect back.
EM_JS(void, web_audio_stop, (int id), {
    var a = Module.audio;
    a.stop(id);
    if (a.paused)
        delete a.paused[id];
});

// `what` is 0 to stop, 1 to resume and 2 to pause. Object.keys makes a separate list, so entries
// can be deleted during the walk.
EM_JS(void, web_audio_each_effect, (int what), {
    var a = Module.audio;
    var ids = what == 1 ? Object.keys(a.paused || {}) : Object.keys(a.playing);
    ids.forEach(function(k) {
        var id = Number(k);
        if (id == 0)
            return;
        if (what == 0) { // stop
            a.stop(id);
        } else if (what == 2) { // pause
            var e = a.stop(id);
            if (e)
                (a.paused = a.paused || {})[id] = e;
        } else { // resume
            var p = a.paused[id];
            delete a.paused[id];
            a.start(id, p.path, p.loop, p.rate, p.pan, p.gain, p.offset);
        }
    });
    if (what == 0)
        a.paused = {};
});

// Sets the shared gain, so sounds already playing change too. It multiplies with each sound's own:
// volume 0.5 and gain 0.8 give 0.4.
EM_JS(void, web_audio_volume, (int music, float volume), {
    var a = Module.audio;
    (music ? a.music : a.effects).gain.value = volume;
});

EM_JS(void, web_audio_forget, (const char* path), { delete Module.audio.buffers[UTF8ToString(path)]; });

float clampVolume(float v) { return std::max(0.f, std::min(1.f, v)); }
} // namespace

std::unique_ptr<AudioEngine> AudioEngine::createDeviceEngine() {
    // Null tells the caller that there is no sound device.
    if (!web_audio_init()) {
        logInfo("audio", "Audio: this browser has no WebAudio; playing silently");
        return nullptr;
    }
    return std::make_unique<WebAudioEngine>();
}

WebAudioEngine::WebAudioEngine() = default;

// True means the bytes were handed over, now or earlier, not that they are decoded. A file that
// could not be read is not recorded, so the next call tries again.
bool WebAudioEngine::load(const std::string& path) {
    if (m_loaded.count(path))
        return true;
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        logWarning("audio", "Audio: cannot read the sound %s", path.c_str());
        return false;
    }
    web_audio_decode(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    m_loaded.insert(path);
    return true;
}

void WebAudioEngine::preloadBackgroundMusic(const std::string& path) { load(path); }

void WebAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // If the new file cannot be read, the previous music stops instead of playing on.
    if (!load(path)) {
        stopBackgroundMusic();
        return;
    }
    web_audio_play_music(path.c_str(), loop ? 1 : 0);
    m_musicPath = path;
    m_musicPlaying = true;
    m_musicPaused = false;
}

void WebAudioEngine::stopBackgroundMusic(bool releaseData) {
    web_audio_stop_music(releaseData ? 1 : 0);
    // The page has dropped its buffer, so the path must go as well, or load() would skip decoding
    // it again.
    if (releaseData)
        m_loaded.erase(m_musicPath);
    m_musicPlaying = false;
    m_musicPaused = false;
}

void WebAudioEngine::pauseBackgroundMusic() {
    // m_musicPlaying stays true during a pause; the two flags together tell paused music from
    // stopped music.
    if (!m_musicPlaying || m_musicPaused)
        return;
    web_audio_pause(0);
    m_musicPaused = true;
}

void WebAudioEngine::resumeBackgroundMusic() {
    if (!m_musicPlaying || !m_musicPaused)
        return;
    web_audio_resume(0);
    m_musicPaused = false;
}

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    web_audio_volume(1, m_musicVolume);
}

void WebAudioEngine::preloadEffect(const std::string& path) { load(path); }

// Buffer and path are forgotten together, so the next use reads and decodes the file again. A
// source already playing keeps its buffer.
void WebAudioEngine::unloadEffect(const std::string& path) {
    web_audio_forget(path.c_str());
    m_loaded.erase(path);
}

unsigned int WebAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                        float gain) {
    if (!load(path))
        return 0;
    // After 4294967295 the counter wraps to 0 and is moved on to 1. An effect that fails to start
    // still uses up its id.
    const unsigned int id = m_nextEffectId++;
    if (m_nextEffectId == 0)
        m_nextEffectId = 1; // 0 is the music's
    // An effect still decoding is skipped: heard late it would answer the wrong moment.
    if (!web_audio_play_effect(static_cast<int>(id), path.c_str(), loop ? 1 : 0, pitch > 0.f ? pitch : 1.f,
                               std::max(-1.f, std::min(1.f, pan)), clampVolume(gain)))
        return 0;
    return id;
}

void WebAudioEngine::stopEffect(unsigned int id) {
    // playEffect returns 0 when nothing plays; passing that on must not reach the music, which has
    // id 0 in the page.
    if (id)
        web_audio_stop(static_cast<int>(id));
}

void WebAudioEngine::pauseEffect(unsigned int id) {
    if (id)
        web_audio_pause(static_cast<int>(id));
}

void WebAudioEngine::resumeEffect(unsigned int id) {
    if (id)
        web_audio_resume(static_cast<int>(id));
}

void WebAudioEngine::stopAllEffects() { web_audio_each_effect(0); }
void WebAudioEngine::pauseAllEffects() { web_audio_each_effect(2); }
// Walks the paused entries, where the other two walk the playing ones.
void WebAudioEngine::resumeAllEffects() { web_audio_each_effect(1); }

void WebAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    web_audio_volume(0, m_effectsVolume);
}

} // namespace eng
