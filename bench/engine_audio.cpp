// The effects bus on the audio thread: one 1024-frame stereo block (23 ms of sound at 44.1 kHz)
// with n voices playing. Target: under 5% of the block's duration (1.16 ms) at the 64-voice cap,
// so mixing never starves the device.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/audio/EffectMixer.h"

namespace {

void BM_EffectMixerBlock(benchmark::State& state) {
    const auto voices = static_cast<size_t>(state.range(0));
    std::vector<int16_t> clip(44100 * 2);
    for (size_t i = 0; i < clip.size(); ++i)
        clip[i] = static_cast<int16_t>((i / 100) % 2 ? -12000 : 12000);
    eng::EffectMixer mixer(2, 44100);
    std::vector<int16_t> block(1024 * 2, 0);
    for (size_t v = 0; v < voices; ++v)
        mixer.play(clip.data(), clip.size() / 2, true, 1.f, 1.f);
    for (auto _ : state) {
        mixer.mix(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_EffectMixerBlock)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

} // namespace

BENCHMARK_MAIN();
