#pragma once

// Small deterministic synthesis kit: a sample buffer that can wrap around (for seamless loops),
// and the handful of instruments the game's sounds are built from.

#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

// Stereo float buffer. When `wrap` is set, writes past the end continue at the start, so notes
// ringing over the loop point fade out across the beginning of the next pass.
class Buffer {
public:
    Buffer(double seconds, bool stereo, bool wrap = false);

    int frames() const { return m_frames; }
    bool stereo() const { return m_stereo; }
    // Adds a sample at frame i with equal-power pan (-1 left .. +1 right).
    void add(long i, double value, double pan = 0.0);
    const std::vector<float>& left() const { return m_left; }
    const std::vector<float>& right() const { return m_right; }
    double peak() const;
    // Scales to the given peak and fades the very edges so the file never starts or stops on a click.
    void normalize(double targetPeak, double edgeFadeSeconds);

private:
    int m_frames;
    bool m_stereo;
    bool m_wrap;
    std::vector<float> m_left;
    std::vector<float> m_right;
};

// Repeatable white noise.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    double next();

private:
    uint32_t m_state;
};

double midiToHz(double note);

// Instruments: each adds one note starting at `start` seconds.
void leadNote(Buffer& b, double start, double dur, double hz, double gain, double pan);
void steelDrum(Buffer& b, double start, double hz, double gain, double pan);
void marimba(Buffer& b, double start, double hz, double gain, double pan);
void fmBass(Buffer& b, double start, double dur, double hz, double gain);
void padNote(Buffer& b, double start, double dur, double hz, double gain);
void kick(Buffer& b, double start, double gain);
void shaker(Buffer& b, double start, double gain, double pan, Noise& noise);
void bell(Buffer& b, double start, double hz, double gain, double decay, double pan = 0.0);
void brass(Buffer& b, double start, double dur, double hz, double gain, double pan = 0.0);
// A sine whose pitch glides exponentially from hzFrom to hzTo with a decaying envelope.
void glide(Buffer& b, double start, double dur, double hzFrom, double hzTo, double gain, double pan = 0.0);
// Noise through a one-pole low-pass, with attack and exponential decay (splashes, whooshes).
void noiseBurst(Buffer& b, double start, double dur, double cutoffHz, double gain, double decay, Noise& noise,
                double pan = 0.0);

} // namespace soundgen
