/*
 * Implements the sample buffer and the instruments that play into it. An instrument turns its
 * start and length into frames, computes waveform and envelope at a local time t counted from
 * zero, and mixes each sample in through Buffer::add, which deals with wrapping, the buffer's ends
 * and panning. Notes are summed, so they may overlap and exceed full scale until normalize scales
 * the mix; it must therefore come after the last note. Only the noise instruments carry state from
 * call to call, in the Noise object the caller passes.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;

long frameOf(double seconds) { return std::lround(seconds * kSampleRate); }

// Linear attack, then the caller's shape, then a short release so nothing ends on a step.
double edge(double t, double dur, double attack, double release) {
    if (t < attack)
        return t / attack;
    if (t > dur - release)
        return std::max(0.0, (dur - t) / release);
    return 1.0;
}
} // namespace

// The channel vectors are sized from m_frames, which works because m_frames is declared before
// them. 0.26 s gives 11466 frames. A mono buffer keeps its right channel empty.
Buffer::Buffer(double seconds, bool stereo, bool wrap)
    : m_frames(static_cast<int>(std::lround(seconds * kSampleRate))), m_stereo(stereo), m_wrap(wrap),
      m_left(m_frames, 0.0f), m_right(stereo ? m_frames : 0, 0.0f) {}

void Buffer::add(long i, double value, double pan) {
    if (m_wrap) {
        // The % operator keeps the sign of i, so negative positions need the correction: with 100
        // frames, -3 stays -3 and then becomes 97. A wrapping buffer needs at least one frame.
        i %= m_frames;
        if (i < 0)
            i += m_frames;
    } else if (i < 0 || i >= m_frames) {
        return;
    }
    if (!m_stereo) {
        m_left[i] += static_cast<float>(value);
        return;
    }
    // Maps pan -1..1 to an angle of 0..90 degrees. The factor of root two makes the centre
    // neutral: at pan 0 both channels get exactly `value`, while at -1 the left gets 1.41 times it
    // and the right nothing.
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * 3.141592653589793;
    m_left[i] += static_cast<float>(value * std::cos(angle) * 1.41421356);
    m_right[i] += static_cast<float>(value * std::sin(angle) * 1.41421356);
}

double Buffer::peak() const {
    double p = 0;
    for (float v : m_left)
        p = std::max(p, double(std::fabs(v)));
    for (float v : m_right)
        p = std::max(p, double(std::fabs(v)));
    return p;
}

void Buffer::normalize(double targetPeak, double edgeFadeSeconds) {
    double p = peak();
    // A silent buffer keeps a gain of 1 instead of dividing by zero.
    double k = p > 0 ? targetPeak / p : 1.0;
    // Capping the fade at half the buffer keeps the two ramps from overlapping. 0.004 s is 176
    // frames; the very first and last samples become zero. A length of 0 turns fading off, as a
    // looping buffer needs.
    long fade = std::min<long>(frameOf(edgeFadeSeconds), m_frames / 2);
    for (long i = 0; i < m_frames; ++i) {
        double g = k;
        if (fade > 0 && i < fade)
            g *= double(i) / fade;
        if (fade > 0 && i >= m_frames - fade)
            g *= double(m_frames - 1 - i) / fade;
        m_left[i] = static_cast<float>(m_left[i] * g);
        if (m_stereo)
            m_right[i] = static_cast<float>(m_right[i] * g);
    }
}

double Noise::next() {
    // Unsigned overflow supplies the modulo 2^32 of this linear congruential generator. The next
    // line drops the low 8 bits, the least random ones in such a generator, and scales the other
    // 24 to -1 up to but not including 1.
    m_state = m_state * 1664525u + 1013904223u;
    return (m_state >> 8) / double(1u << 24) * 2.0 - 1.0;
}

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void leadNote(Buffer& b, double start, double dur, double hz, double gain, double pan) {
    // Soft flute-like voice: few harmonics, vibrato that grows in after the attack.
    const double tail = 0.18;
    // The note sounds for `tail` longer than `dur`, which marks where the release begins.
    long n = frameOf(dur + tail), s0 = frameOf(start);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // Vibrato is absent until 0.15 s and reaches its full depth of 0.4 percent at 0.45 s.
        double vib =
            1.0 + 0.004 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.3)) * std::sin(kTwoPi * 5.2 * t);
        // The phase is summed step by step because the frequency varies; multiplying a changing
        // frequency by t would bend the pitch further and further.
        phase += kTwoPi * hz * vib / kSampleRate;
        double env = t < 0.035 ? t / 0.035 : 0.72 + 0.28 * std::exp(-(t - 0.035) / 0.18);
        if (t > dur)
            env *= std::exp(-(t - dur) / 0.05);
        env *= edge(t, dur + tail, 0.001, 0.01);
        double v = std::sin(phase) + 0.33 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase) +
                   0.04 * std::sin(4 * phase);
        b.add(s0 + i, v * env * gain, pan);
    }
}

void steelDrum(Buffer& b, double start, double hz, double gain, double pan) {
    static const double ratio[] = {1.0, 2.005, 2.98, 4.21};
    static const double amp[] = {1.0, 0.55, 0.28, 0.12};
    const double dur = 1.1;
    long n = frameOf(dur), s0 = frameOf(start);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        double v = 0;
        // Higher partials die sooner: the first decays with a time constant of 0.42 s, the one at
        // 4.21 times the pitch with about 0.15 s. The ratios are not whole numbers, which gives
        // the metallic colour.
        for (int k = 0; k < 4; ++k)
            v += amp[k] * std::exp(-t / (0.42 / std::pow(ratio[k], 0.7))) *
                 std::sin(kTwoPi * hz * ratio[k] * t);
        b.add(s0 + i, v * gain * edge(t, dur, 0.003, 0.05), pan);
    }
}

void marimba(Buffer& b, double start, double hz, double gain, double pan) {
    const double dur = 0.7;
    long n = frameOf(dur), s0 = frameOf(start);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // The overtone at 3.93 times the pitch fades seven times faster than the fundamental, so
        // it is heard only as the mallet's knock.
        double v = std::exp(-t / 0.28) * std::sin(kTwoPi * hz * t) +
                   0.22 * std::exp(-t / 0.04) * std::sin(kTwoPi * hz * 3.93 * t);
        b.add(s0 + i, v * gain * edge(t, dur, 0.002, 0.05), pan);
    }
}

void fmBass(Buffer& b, double start, double dur, double hz, double gain) {
    const double tail = 0.08;
    long n = frameOf(dur + tail), s0 = frameOf(start);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // Modulation depth falls from 1.75 to 0.35, so the note starts bright and turns round. The
        // modulator runs at the note's own frequency, which keeps all overtones harmonic.
        double index = 0.35 + 1.4 * std::exp(-t / 0.12);
        double v = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * t));
        double env = 0.55 + 0.45 * std::exp(-t / 0.25);
        if (t > dur)
            env *= std::exp(-(t - dur) / 0.025);
        b.add(s0 + i, v * env * gain * edge(t, dur + tail, 0.006, 0.01));
    }
}

void padNote(Buffer& b, double start, double dur, double hz, double gain) {
    const double attack = 0.45, release = 0.7;
    long n = frameOf(dur + release), s0 = frameOf(start);
    // Four cents. The left voice is tuned down by it and the right voice up, so the sides drift
    // slowly against each other and the pad sounds wide.
    const double detune = std::pow(2.0, 4.0 / 1200.0);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        double env = t < attack ? t / attack : 1.0;
        if (t > dur)
            env *= std::max(0.0, 1.0 - (t - dur) / release);
        double l = std::sin(kTwoPi * hz / detune * t) + 0.18 * std::sin(kTwoPi * 2 * hz * t);
        double r = std::sin(kTwoPi * hz * detune * t + 1.0) + 0.18 * std::sin(kTwoPi * 2 * hz * t + 0.5);
        b.add(s0 + i, l * env * gain, -0.7);
        b.add(s0 + i, r * env * gain, 0.7);
    }
}

void kick(Buffer& b, double start, double gain) {
    const double dur = 0.35;
    long n = frameOf(dur), s0 = frameOf(start);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // The pitch drops from 118 Hz towards 48 Hz within a few hundredths of a second; that fall
        // makes the thump.
        phase += kTwoPi * (48.0 + 70.0 * std::exp(-t / 0.035)) / kSampleRate;
        b.add(s0 + i, std::sin(phase) * std::exp(-t / 0.12) * gain * edge(t, dur, 0.002, 0.02));
    }
}

void shaker(Buffer& b, double start, double gain, double pan, Noise& noise) {
    const double dur = 0.09;
    long n = frameOf(dur), s0 = frameOf(start);
    double prev = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // Each hit draws fresh values from the shared generator, so hits differ, and the order of
        // calls affects the result.
        double x = noise.next();
        double hp = x - prev; // first difference: keeps the hiss, drops the rumble
        prev = x;
        double env = (t < 0.006 ? t / 0.006 : std::exp(-(t - 0.006) / 0.022));
        b.add(s0 + i, hp * env * gain * edge(t, dur, 0.0005, 0.01), pan);
    }
}

void bell(Buffer& b, double start, double hz, double gain, double decay, double pan) {
    // After four decay times the level is down to about 2 percent, so little is lost by stopping
    // there.
    const double dur = decay * 4.0;
    long n = frameOf(dur), s0 = frameOf(start);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // The modulation fades twice as fast as the loudness, leaving a nearly pure tone after the
        // strike.
        double index = 1.8 * std::exp(-t / (decay * 0.5));
        double v = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 3.5 * t));
        b.add(s0 + i, v * std::exp(-t / decay) * gain * edge(t, dur, 0.002, 0.03), pan);
    }
}

void brass(Buffer& b, double start, double dur, double hz, double gain, double pan) {
    const double tail = 0.25;
    long n = frameOf(dur + tail), s0 = frameOf(start);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        double vib = 1.0 + 0.003 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
        phase += kTwoPi * hz * vib / kSampleRate;
        // Brightness opens with the attack and settles, like a player leaning into the note.
        double bright = std::min(1.0, t / 0.05) * (0.6 + 0.4 * std::exp(-t / 0.25));
        double v = 0;
        // Harmonic h has amplitude 1/h, reduced further by a factor that depends on `bright`. As
        // `bright` stays at or below 1, the exponent never turns positive and higher harmonics
        // stay weaker than lower ones.
        for (int h = 1; h <= 9; ++h)
            v += std::sin(h * phase) / h * std::exp(-(h - 1) * (1.2 - bright));
        double env = t < 0.03 ? t / 0.03 : 0.8 + 0.2 * std::exp(-(t - 0.03) / 0.15);
        if (t > dur)
            env *= std::exp(-(t - dur) / 0.07);
        b.add(s0 + i, v * env * gain * edge(t, dur + tail, 0.001, 0.02), pan);
    }
}

void glide(Buffer& b, double start, double dur, double hzFrom, double hzTo, double gain, double pan) {
    long n = frameOf(dur), s0 = frameOf(start);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // Equal times cover equal musical intervals: from 720 to 180 Hz the halfway point is 360,
        // not 450. Both frequencies must be above zero.
        double hz = hzFrom * std::pow(hzTo / hzFrom, t / dur);
        phase += kTwoPi * hz / kSampleRate;
        double env = std::exp(-3.0 * t / dur) * edge(t, dur, 0.003, 0.02);
        b.add(s0 + i, std::sin(phase) * env * gain, pan);
    }
}

void noiseBurst(Buffer& b, double start, double dur, double cutoffHz, double gain, double decay, Noise& noise,
                double pan) {
    long n = frameOf(dur), s0 = frameOf(start);
    // Converts the cutoff into the share of the gap to the new sample that y closes per frame:
    // about 0.16 at 1200 Hz, 0.57 at 6000 Hz. A lower cutoff also makes the burst quieter.
    double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    double y = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        y += a * (noise.next() - y);
        double env = (t < 0.004 ? t / 0.004 : std::exp(-(t - 0.004) / decay)) * edge(t, dur, 0.0005, 0.02);
        b.add(s0 + i, y * env * gain, pan);
    }
}

} // namespace soundgen
