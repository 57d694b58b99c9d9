/*
 * Synthesizes short mono sounds and pairs each one with the path it is to be written under. A
 * recipe allocates a silent buffer of fixed length, layers instruments into it at offsets given in
 * seconds, and normalizes last, so the gains inside a recipe only set the balance between its
 * layers. renderEffects runs the recipes in turn and hands back the finished buffers. Recipes
 * share no state, and their noise seeds are fixed, so repeated runs give the same samples.
 */
#include "Effects.h"

#include <cstdio>
#include <utility>

namespace soundgen {

namespace {

double n(double midi) { return midiToHz(midi); }

Buffer shot() {
    // Fired four times a second: short, soft, more "thoop" than bang.
    Buffer b(0.26, false);
    Noise noise(11);
    glide(b, 0.0, 0.2, 720, 180, 0.55);
    glide(b, 0.0, 0.22, 130, 55, 0.6);
    noiseBurst(b, 0.0, 0.12, 2500, 0.35, 0.03, noise);
    b.normalize(0.5, 0.004);
    return b;
}

Buffer cannonSwitch() {
    Buffer b(0.3, false);
    Noise noise(12);
    noiseBurst(b, 0.0, 0.03, 6000, 0.5, 0.006, noise); // the latch
    bell(b, 0.03, n(84), 0.35, 0.05);
    bell(b, 0.1, n(91), 0.35, 0.07);
    b.normalize(0.55, 0.003);
    return b;
}

Buffer coinFly() {
    Buffer b(0.8, false);
    const int notes[] = {88, 91, 96, 100};
    for (int i = 0; i < 4; ++i)
        bell(b, i * 0.055, n(notes[i]), 0.5 - i * 0.06, 0.12);
    b.normalize(0.6, 0.003);
    return b;
}

Buffer smallCatch() {
    Buffer b(0.45, false);
    Noise noise(13);
    glide(b, 0.0, 0.12, 320, 900, 0.6); // the bloop
    // Each later glide starts before the one in front has ended (0.09 against 0.12 s, 0.17 against
    // 0.19 s), higher and quieter, so the three merge into one rising gurgle.
    glide(b, 0.09, 0.1, 500, 1300, 0.35);
    glide(b, 0.17, 0.08, 700, 1600, 0.2);
    noiseBurst(b, 0.0, 0.2, 1200, 0.15, 0.05, noise);
    b.normalize(0.6, 0.003);
    return b;
}

// Catch sounds of the large fish: a splash, a deep swell and a chime; grander with `size`.
Buffer bigCatch(int size, uint32_t seed) {
    // Sizes 0 to 4 give 0.9 to 1.5 s. The last bell can outlast that: at size 0 it starts at 0.22
    // s and rings for 0.8 s. Buffer::add drops the overhang and the edge fade smooths the cut.
    double len = 0.9 + 0.15 * size;
    Buffer b(len, false);
    Noise noise(seed);
    noiseBurst(b, 0.0, 0.6, 900 + 150 * size, 0.5, 0.12 + 0.02 * size, noise);
    glide(b, 0.0, 0.5 + 0.05 * size, 110 - 8 * size, 45, 0.7);
    static const int chime[5][3] = {{79, 84, 88}, {76, 81, 84}, {74, 79, 83}, {81, 86, 90}, {84, 88, 91}};
    const int* c = chime[size % 5];
    for (int i = 0; i < 3; ++i)
        bell(b, 0.08 + i * 0.07, n(c[i]), 0.3, 0.2 + 0.03 * size);
    if (size >= 2)
        glide(b, 0.05, 0.45, n(55 + size), n(62 + size), 0.18); // a whale-like call
    b.normalize(0.75, 0.004);
    return b;
}

Buffer bigScore(bool second) {
    // Fanfare sting: a rising triad and a held chord on brass, bells on top.
    Buffer b(1.8, false);
    const int run0[] = {60, 64, 67, 72};
    const int run1[] = {65, 69, 72, 74};
    const int* run = second ? run1 : run0;
    for (int i = 0; i < 4; ++i)
        brass(b, i * 0.1, 0.12, n(run[i]), 0.22);
    const int chord0[] = {60, 64, 67, 72};
    const int chord1[] = {62, 67, 71, 74};
    const int* chord = second ? chord1 : chord0;
    for (int i = 0; i < 4; ++i)
        brass(b, 0.42, 0.75, n(chord[i]), 0.16);
    // The second sting resolves to the first chord with its root raised an octave: 72, 64, 67, 72.
    // With brass's 0.25 s tail it ends at 1.75 s, just inside the buffer.
    if (second)
        for (int i = 0; i < 4; ++i)
            brass(b, 1.05, 0.45, n(chord0[i] + (i == 0 ? 12 : 0)), 0.14);
    bell(b, 0.42, n(second ? 86 : 84), 0.2, 0.3);
    b.normalize(0.8, 0.005);
    return b;
}

Buffer gift() {
    Buffer b(1.6, false);
    const int notes[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
    for (int i = 0; i < 10; ++i)
        bell(b, i * 0.045, n(notes[i]), 0.28, 0.18);
    // The run's last note starts at 0.405 s, so this chord lands after it.
    const int chord[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        bell(b, 0.5, n(chord[i]), 0.22, 0.35);
    b.normalize(0.7, 0.005);
    return b;
}

Buffer click() {
    Buffer b(0.08, false);
    Noise noise(14);
    noiseBurst(b, 0.0, 0.015, 5000, 0.4, 0.003, noise);
    bell(b, 0.002, n(93), 0.5, 0.015);
    b.normalize(0.45, 0.002);
    return b;
}

} // namespace

std::vector<Effect> renderEffects() {
    std::vector<Effect> all;
    all.push_back({"audio/Effect/Silo2.mp3", shot()});
    all.push_back({"audio/Effect/SwitchSilo.mp3", cannonSwitch()});
    all.push_back({"audio/Effect/CoinFly.mp3", coinFly()});
    all.push_back({"audio/Effect/FishDying01.mp3", smallCatch()});
    for (int i = 0; i < 5; ++i) {
        char name[48];
        // Numbers run from 08 to 12. The path is copied into a std::string below, so the local
        // array may be reused each round.
        std::snprintf(name, sizeof name, "audio/Effect/HitFish%02d.mp3", 8 + i);
        all.push_back({name, bigCatch(i, 100 + i)});
    }
    all.push_back({"audio/Effect/SoundBigScore00.mp3", bigScore(false)});
    all.push_back({"audio/Effect/SoundBigScore01.mp3", bigScore(true)});
    all.push_back({"audio/Effect/Gift.mp3", gift()});
    all.push_back({"audio/Effect/ButtonClick.mp3", click()});
    return all;
}

} // namespace soundgen
