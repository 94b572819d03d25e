// Recordings of the QA bot's twenty levels, through the game's binary:
//   replay_speed     the recording played back headless: game seconds
//                    replayed per second of the process's CPU time (a
//                    multiple of real time; waiting for a core on a busy
//                    machine is not the replay's), its start included; the
//                    median of three plays.
//   record_overhead  the CPU time a recording adds to the bot's frames: the
//                    run with --record against the same run without, each the
//                    least of three (the figure is a share of the frame).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "Figures.h"
#include "Robust.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/Replay.h"

using namespace mecha;

namespace {

const std::string kFile = "/tmp/mecha-bench-replay-" + std::to_string(::getpid()) + ".rec";
const std::string kBot = std::string(MECHA_RUN_BINARY) + " --headless --autoplay --levels 1-20";

double childCpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// CPU seconds of one run of the binary; negative when it failed.
double cpuOf(const std::string& command) {
    const double before = childCpu();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return -1;
    return childCpu() - before;
}

double g_game = 0, g_frames = 0, g_plain = 0, g_recorded = 0;
std::vector<double> g_replayCpu;
bool g_failed = false;

// The figures run in a shuffled order: the replay makes the recording itself
// when the overhead's runs have not made it yet.
bool haveRecording() {
    std::FILE* f = std::fopen(kFile.c_str(), "rb");
    if (f) {
        std::fclose(f);
        return true;
    }
    return cpuOf(kBot + " --record " + kFile) > 0;
}

void record_overhead(benchmark::State& state) {
    for (auto _ : state) {
        double plain = 1e9, recorded = 1e9;
        for (int i = 0; i < 3; ++i) {
            plain = std::min(plain, cpuOf(kBot));
            recorded = std::min(recorded, cpuOf(kBot + " --record " + kFile));
        }
        if (plain <= 0 || recorded <= 0) {
            g_failed = true;
            state.SkipWithError("the bot's run failed");
            return;
        }
        g_plain = plain;
        g_recorded = recorded;
        state.SetIterationTime(recorded - plain);
    }
}

void replay_speed(benchmark::State& state) {
    replay::Recording rec;
    std::string error;
    if (!haveRecording()) error = "the bot's recorded run failed";
    if (!error.empty() || !replay::read(kFile, rec, error)) {
        g_failed = true;
        state.SkipWithError(error.c_str());
        return;
    }
    g_frames = double(rec.frames.size());
    g_game = rec.checkpoints.empty() ? 0 : rec.checkpoints.back().second;
    for (auto _ : state) {
        const double cpu = cpuOf(std::string(MECHA_RUN_BINARY) + " --replay " + kFile);
        if (cpu < 0) {
            g_failed = true;
            state.SkipWithError("the replay did not come out identical");
            return;
        }
        g_replayCpu.push_back(cpu);
        state.SetIterationTime(cpu);
    }
}

}  // namespace

BENCHMARK(record_overhead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(replay_speed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::remove(kFile.c_str());
    const double cpu = bench::median(g_replayCpu);
    std::printf("figure: replay_speed = %.0f x real time (goal >= 150; median of %zu, CPU time; %.0f s of game time, "
                "%.0f frames, in %.2f s)\n",
                g_game / (cpu > 0 ? cpu : 1), g_replayCpu.size(), g_game, g_frames, cpu);
    std::printf("figure: record_overhead = %.1f %% of the frame's CPU time (goal <= 3; %.2f s with, %.2f s without)\n",
                g_plain > 0 ? 100 * (g_recorded - g_plain) / g_plain : 0.0, g_recorded, g_plain);
    return g_failed ? 1 : 0;
}
