#include "Music.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace soundgen {

namespace {

constexpr double kBpm = 108.0;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBars = 32;

struct Chord {
    int root;         // MIDI note of the root in the bass octave
    int third, fifth; // semitones above the root
};

// Chord of every bar, in C major: A (1-8), A' (9-16), B (17-24), A'' (25-32).
const char* const kChords[kBars] = {"C", "Am", "F",  "G",  "C",  "Am", "F",  "G", //
                                    "C", "Am", "Dm", "G",  "C",  "Em", "F",  "G", //
                                    "F", "G",  "Em", "Am", "Dm", "G",  "C",  "G", //
                                    "C", "Am", "F",  "G",  "C",  "Am", "Dm", "G"};

Chord chordOf(const std::string& name) {
    static const struct {
        const char* n;
        int root;
        bool minor;
    } table[] = {{"C", 36, false}, {"Dm", 38, true}, {"Em", 40, true},
                 {"F", 41, false}, {"G", 43, false}, {"Am", 45, true}};
    for (const auto& c : table)
        if (name == c.n)
            return {c.root, c.minor ? 3 : 4, 7};
    return {36, 4, 7};
}

// Melody, one string per bar: note name with octave and a length in beats; "R" rests.
// clang-format off
const char* const kMelody[kBars] = {
    "E5:1 G5:.5 A5:.5 G5:1 E5:1",          "C5:1 D5:.5 E5:.5 A4:2",
    "F5:1 A5:.5 G5:.5 F5:1 C5:1",          "D5:1.5 E5:.5 D5:1 B4:1",
    "E5:1 G5:.5 A5:.5 C6:1 G5:1",          "A5:1 G5:.5 E5:.5 C5:2",
    "F5:.5 G5:.5 A5:1 G5:.5 F5:.5 D5:1",   "D5:1 E5:.5 D5:.5 B4:1 G4:1",
    "E5:1 G5:.5 A5:.5 G5:1 E5:1",          "C6:1 B5:.5 A5:.5 E5:2",
    "F5:1 E5:.5 D5:.5 A5:1 F5:1",          "G5:1.5 F5:.5 D5:1 B4:1",
    "C5:.5 E5:.5 G5:.5 C6:.5 B5:1 G5:1",   "B5:1 A5:.5 G5:.5 E5:2",
    "A5:1 G5:.5 F5:.5 D5:1 F5:1",          "E5:1 D5:1 G5:2",
    "A5:2 C6:1 A5:1",                      "B5:2 D6:1 B5:1",
    "G5:1.5 A5:.5 B5:1 G5:1",              "E5:3 R:1",
    "F5:1 A5:1 D6:1 C6:1",                 "B5:1 A5:1 G5:1 F5:1",
    "E5:1 G5:1 C6:1 E6:1",                 "D6:2 B5:1 G5:1",
    "E5:1 G5:.5 A5:.5 G5:1 E5:1",          "C5:1 D5:.5 E5:.5 A4:2",
    "F5:1 A5:.5 G5:.5 F5:1 C5:1",          "D5:1.5 E5:.5 D5:1 B4:1",
    "E5:1 G5:.5 A5:.5 C6:1 E6:1",          "C6:1 A5:.5 G5:.5 E5:2",
    "F5:1 A5:.5 F5:.5 D5:1 F5:1",          "D5:1 E5:.5 F5:.5 G5:1 B4:1"};
// clang-format on

int noteNumber(const std::string& name) {
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    int base = offsets[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++base;
        ++i;
    }
    int octave = std::stoi(name.substr(i));
    return 12 * (octave + 1) + base;
}

struct Note {
    double beat; // from the start of the tune
    double beats;
    int pitch; // 0 for a rest
};

std::vector<Note> melody() {
    std::vector<Note> notes;
    for (int bar = 0; bar < kBars; ++bar) {
        std::istringstream in(kMelody[bar]);
        std::string token;
        double beat = bar * 4.0;
        while (in >> token) {
            size_t colon = token.find(':');
            std::string name = token.substr(0, colon);
            double len = std::stod(token.substr(colon + 1));
            if (name != "R")
                notes.push_back({beat, len, noteNumber(name)});
            beat += len;
        }
    }
    return notes;
}

double at(double beat) { return beat * kBeat; }

} // namespace

Buffer renderSeaTheme() {
    const double length = kBars * 4 * kBeat;
    Buffer mix(length, true, true);
    Noise noise(0x5eaf00d);

    // Melody: a soft lead in the A sections, steel drum in the bridge.
    for (const Note& n : melody()) {
        int bar = static_cast<int>(n.beat / 4.0);
        double hz = midiToHz(n.pitch);
        if (bar >= 16 && bar < 24) {
            steelDrum(mix, at(n.beat), hz, 0.16, 0.1);
            if (n.beats >= 2)
                steelDrum(mix, at(n.beat + 1.5), hz, 0.07, 0.1); // a roll on long notes
        } else {
            leadNote(mix, at(n.beat), at(n.beats) * 0.92, hz, 0.13, 0.0);
            // The last section adds a glassy echo an octave up, so the loop rises before it restarts.
            if (bar >= 24)
                bell(mix, at(n.beat), hz * 2, 0.03, 0.22, 0.35);
        }
    }

    for (int bar = 0; bar < kBars; ++bar) {
        Chord c = chordOf(kChords[bar]);
        double b0 = bar * 4.0;
        int tones[3] = {c.root, c.root + c.third, c.root + c.fifth};

        // Bass: root, fifth on the "and" of two, root, and a walking note into the next bar.
        fmBass(mix, at(b0), at(0.9), midiToHz(c.root), 0.20);
        fmBass(mix, at(b0 + 1.5), at(0.45), midiToHz(c.root + 7), 0.14);
        fmBass(mix, at(b0 + 2), at(0.9), midiToHz(c.root + 12), 0.17);
        fmBass(mix, at(b0 + 3), at(0.45), midiToHz(c.root + 7), 0.13);
        fmBass(mix, at(b0 + 3.5), at(0.45), midiToHz(c.root + c.third + 12), 0.12);

        // Pad: the triad two octaves up, held through the bar.
        for (int t : tones)
            padNote(mix, at(b0), at(3.9), midiToHz(t + 24), 0.022);

        // Marimba arpeggio in eighths, turning at the top; sparser in the bridge.
        static const int pattern[8] = {0, 1, 2, 3, 4, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            if (bar >= 16 && bar < 24 && (e % 2))
                continue;
            int idx = pattern[e];
            int pitch = (idx == 3) ? c.root + 36 : (idx == 4) ? c.root + c.third + 36 : tones[idx] + 24;
            double accent = (e % 2 == 0) ? 1.0 : 0.75;
            marimba(mix, at(b0 + e * 0.5), midiToHz(pitch), 0.075 * accent, -0.45);
        }

        // Light percussion: soft kick on one and three, shaker on the eighths.
        kick(mix, at(b0), 0.22);
        kick(mix, at(b0 + 2), 0.16);
        for (int e = 0; e < 8; ++e)
            shaker(mix, at(b0 + e * 0.5), (e % 2) ? 0.05 : 0.028, 0.4, noise);
    }

    mix.normalize(0.8, 0.0); // no edge fade: the wrap already joins the ends
    return mix;
}

} // namespace soundgen
