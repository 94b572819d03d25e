// The scene runtime's own costs, each against a baseline measured in the same
// run: per-frame hooks against a plain virtual loop, the sequence scheduler
// against resuming the same coroutines straight from a list, a lookup by tag,
// and loading a large scene file.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "Robust.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameComponents.h"
#include "app/Harness.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

constexpr int kCount = 10000;

class Spinner final : public Component {
public:
    float angle = 0;
    void update() override { angle += 0.5f; }
    static void describe(Fields<Spinner>& f) { f.field("angle", &Spinner::angle); }
};


// The runtime alone (no physics, navigation or presentation in the frame, so
// the figure is the cost of walking the hooks plus the frame's empty phases)
// against the baseline: the same components, one virtual call each, nothing
// else. The two take turns in one loop.
std::vector<double> g_hooks, g_hooksBaseline;
void update_hooks_vs_virtual_loop(benchmark::State& state) {
    test::TempAssets assets;
    Engine engine(assets.dir());
    std::vector<Component*> raw;
    for (int i = 0; i < kCount; ++i) raw.push_back(engine.create("S" + std::to_string(i))->add<Spinner>());
    engine.frame(1.0f / 60);
    for (auto _ : state) {
        auto t = bench::inTurns(15, 40, {[&] { engine.frame(1.0f / 60); },
                                         [&] {
                                             for (Component* c : raw) c->update();
                                             benchmark::ClobberMemory();
                                         }});
        g_hooks = t[0];
        g_hooksBaseline = t[1];
    }
}

class Waiter final : public Component {};

// The coroutines both sequence benchmarks resume, made the same way and in the
// same order, so the frames sit alike in memory and only the resuming differs.
Sequence counter(int& n) {
    for (;;) {
        co_await nextFrame();
        ++n;
    }
}
std::vector<Sequence> counters(int& n) {
    std::vector<Sequence> out;
    out.reserve(kCount);
    for (int i = 0; i < kCount; ++i) out.push_back(counter(n));
    return out;
}

// The scheduler resuming 10,000 sequences a frame against its floor: the same
// coroutines resumed straight from a list of handles, no waits checked. What
// is left between the two is the scheduler's own cost; what lies between the
// floor and the function calls is the coroutine frames themselves (one heap
// frame each, cold in cache). The runtime and its floor take turns in one loop.
std::vector<double> g_scheduler, g_bare;
void sequence_scheduler_vs_bare_resume(benchmark::State& state) {
    test::TempAssets assets;
    Engine engine(assets.dir());
    int resumed = 0, n = 0;
    std::vector<Waiter*> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(engine.create("W")->add<Waiter>());
    std::vector<Sequence> made = counters(resumed);
    for (int i = 0; i < kCount; ++i) owners[i % 100]->startSequence(std::move(made[i]));
    std::vector<Sequence::Handle> handles;
    for (Sequence& s : counters(n)) handles.push_back(s.release());
    for (auto h : handles) h.resume();
    for (auto _ : state) {
        auto t = bench::inTurns(15, 40, {[&] { engine.frame(1.0f / 60); },
                                         [&] {
                                             for (auto h : handles) h.resume();
                                             benchmark::ClobberMemory();
                                         }});
        g_scheduler = t[0];
        g_bare = t[1];
    }
    for (auto h : handles) h.destroy();
    benchmark::DoNotOptimize(resumed);
    benchmark::DoNotOptimize(n);
}

// The same floor alone, for the figure of the coroutines against plain calls.
void sequence_resume_bare_handles(benchmark::State& state) {
    int n = 0;
    std::vector<Sequence::Handle> handles;
    for (Sequence& s : counters(n)) handles.push_back(s.release());
    for (auto h : handles) h.resume();
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : handles) h.destroy();
    benchmark::DoNotOptimize(n);
}

void sequence_resume_function_calls(benchmark::State& state) {
    int n = 0;
    std::vector<std::function<void()>> fns(kCount, [&n] { ++n; });
    for (auto _ : state) {
        for (auto& f : fns) f();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(n);
}

void find_by_tag_10000(benchmark::State& state) {
    test::TempAssets assets;
    Harness h(assets.dir());
    for (int i = 0; i < kCount; ++i) h.engine().create("O")->setTag(i % 10 == 0 ? "Enemy" : "Prop");
    h.engine().create("Hero")->setTag("Player");
    for (auto _ : state) benchmark::DoNotOptimize(h.engine().findWithTag("Player"));
}

void scene_load_5000_objects(benchmark::State& state) {
    test::TempAssets assets;
    std::ostringstream s;
    s << R"({"objects":[)";
    for (int i = 0; i < 5000; ++i) {
        if (i) s << ",";
        s << R"({"name":"Block)" << i << R"(","tag":"Building","position":[)" << i % 70 << ",0," << i / 70
          << R"(],"components":[{"type":"BenchSpinner","angle":)" << i << R"(},{"type":"Text","text":"#)" << i
          << R"("}],"children":[]})";
    }
    s << "]}";
    assets.scene("Big", s.str());
    Harness h(assets.dir());
    for (auto _ : state) {
        // Each iteration compiles the file from text, as the first visit of a run does.
        auto data = compileSceneFile(assets.dir(), assets.dir() + "/scenes/Big.json");
        auto objects = instantiateData(h.engine(), *data, nullptr, nullptr);
        h.engine().bringToLife(objects);
        state.PauseTiming();
        for (auto* o : objects) h.engine().destroy(o);
        h.frames(1);
        state.ResumeTiming();
    }
}

// 100,000 objects: 10,000 blocks of three tags, each with nine children (one
// tagged, the rest untagged), a Spinner on every block. Loading is instantiating the compiled file and
// bringing it to life; unloading is what the next scene load does to it.
std::string bigScene(int blocks) {
    std::ostringstream s;
    s << R"({"objects":[)";
    const char* tags[] = {"Building", "Prop", "Enemy"};
    for (int i = 0; i < blocks; ++i) {
        if (i) s << ",";
        s << R"({"name":"Block)" << i << R"(","tag":")" << tags[i % 3] << R"(","position":[)" << i % 100 << ",0,"
          << i / 100 << R"(],"components":[{"type":"BenchSpinner","angle":)" << i << R"(}],"children":[)";
        // Most parts carry no tag, as in the game's scenes.
        for (int c = 0; c < 9; ++c)
            s << (c ? "," : "") << R"({"name":"Part)" << c << '"' << (c == 0 ? R"(,"tag":"Prop")" : "") << "}";
        s << "]}";
    }
    s << "]}";
    return s.str();
}

struct BigSceneFixture {
    test::TempAssets assets;
    std::unique_ptr<Harness> h;
    std::shared_ptr<const SceneData> data;
    BigSceneFixture() {
        assets.scene("Big", bigScene(10000));
        assets.scene("Empty", R"({"objects":[]})");
        h = std::make_unique<Harness>(assets.dir());
        data = compileSceneFile(assets.dir(), assets.dir() + "/scenes/Big.json");
        h->load("Empty");
    }
    void load() {
        auto objects = instantiateData(h->engine(), *data, nullptr, nullptr);
        h->engine().bringToLife(objects);
    }
    void unload() { h->engine().loadSceneNow("Empty"); }
};

void scene_load_100000_objects(benchmark::State& state) {
    BigSceneFixture f;
    for (auto _ : state) {
        f.load();
        state.PauseTiming();
        f.unload();
        state.ResumeTiming();
    }
}

void scene_unload_100000_objects(benchmark::State& state) {
    BigSceneFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.load();
        state.ResumeTiming();
        f.unload();
    }
}

}  // namespace

BENCHMARK(update_hooks_vs_virtual_loop)->Iterations(1);
BENCHMARK(sequence_scheduler_vs_bare_resume)->Iterations(1);
BENCHMARK(sequence_resume_bare_handles);
BENCHMARK(sequence_resume_function_calls);
BENCHMARK(find_by_tag_10000);
// Enough loads per repetition, and the median of several, that a busy machine
// moves the figure little.
BENCHMARK(scene_load_5000_objects)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(bench::kRepeats);
BENCHMARK(scene_load_100000_objects)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(bench::kRepeats);
BENCHMARK(scene_unload_100000_objects)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(bench::kRepeats);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    registry().add<Spinner>("BenchSpinner");  // the game has a Spinner of its own
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ns = [&](const char* n) { return reporter.medianReal(n); };
    std::printf("figure: update_hooks_vs_virtual_loop = %.2f ratio (goal <= 1.5; median of %zu interleaved turns)\n",
                bench::medianRatio(g_hooks, g_hooksBaseline), g_hooks.size());
    std::printf("figure: sequence_scheduler_vs_bare_resume = %.2f ratio (goal <= 1.3; median of %zu interleaved turns)\n",
                bench::medianRatio(g_scheduler, g_bare), g_scheduler.size());
    std::printf("figure: sequence_bare_resume_vs_function_call = %.2f ratio (the coroutines alone, no scheduler)\n",
                ns("sequence_resume_bare_handles") / ns("sequence_resume_function_calls"));
    std::printf("figure: find_by_tag_10000 = %.1f ns\n", ns("find_by_tag_10000"));
    std::printf("figure: scene_load_5000_objects = %.1f ms (goal < 50; median of %d x 20 loads)\n",
                ns("scene_load_5000_objects"), bench::kRepeats);
    const double load = ns("scene_load_100000_objects"), unload = ns("scene_unload_100000_objects");
    std::printf("figure: scene_unload_100000_objects = %.1f ms (goal <= 2 x loading them: %.1f ms, ratio %.2f)\n",
                unload, 2 * load, load > 0 ? unload / load : 0.0);
    return 0;
}
