// The mixer's cost for one frame of sound (1/60 s, 735 stereo samples) with
// sixteen voices sounding at once — both tracks, the engine sped up, thirteen
// effects at their varied pitches — through the master bus and its limiter,
// on the main thread as the null device mixes it (a device's callback does
// the same work on its own thread).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Figures.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

using namespace mecha;

namespace {

int g_voices = 0;

void audio_mix_cpu(benchmark::State& state) {
    audio::registerSounds();
    auto mixer = audio::Mixer::create(true);
    mixer->play(audio::findClip("music"), 1, true);
    mixer->play(audio::findClip("fight"), 1, true);
    mixer->setRate(mixer->play(audio::findClip("engine"), 1, true), 1.7f);
    // Effects looped, so all sixteen keep sounding however long the run.
    for (const char* fx : {"hit", "hit.2", "hit.3", "crash", "crash.2", "blast", "power", "transform", "coin", "coin_pop",
                           "key", "win", "hurt"})
        mixer->play(audio::findClip(fx), 1, true);
    g_voices = mixer->voices();
    std::vector<float> frame(2 * 735);
    for (auto _ : state) {
        mixer->mix(frame.data(), 735);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(audio_mix_cpu)->Unit(benchmark::kMillisecond)->Repetitions(bench::kRepeats);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.firstCpu();
    std::printf("figure: audio_mix_cpu = %.3f ms (goal <= 0.2 ms per frame; median of 5; %d voices and the limiter)\n", ms, g_voices);
    return 0;
}
