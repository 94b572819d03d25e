// CPU time per frame of the health bars over the enemies in a fight: 300
// enemies, every one hit, gathered after the frame's updates and laid into the
// interface's batched mesh (projection included), headless.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <cstdio>

#include "BenchScenes.h"
#include "platform/character/CharacterBase.h"
#include "platform/ui/UiMesh.h"
#include "world/EnemyHealthBars.h"

using namespace mecha;

namespace {
int g_bars = 0, g_calls = 0, g_quads = 0;
constexpr int kEnemies = 300;

void enemy_health_bars_300_cpu(benchmark::State& state) {
    auto rt = bench::emptyRuntime();
    Engine& e = rt->engine();
    SceneObject* cam = e.create("Camera");
    cam->setLocalPosition({0, 8, -30});
    cam->setLocalRotation(Quat::euler(10, 0, 0));
    auto* camera = addComponent<Camera>(cam, "Camera");
    if (!Camera::main()) camera->onEnable();
    SceneObject* canvas = e.create("Canvas");
    addComponent<ui::Canvas>(canvas, "Canvas");
    SceneObject* hud = e.create("EnemyBars", canvas);
    auto* rect = addComponent<ui::RectTransform>(hud, "RectTransform");
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* bars = addComponent<EnemyHealthBars>(hud, "EnemyHealthBars");
    // A crowd in front of the camera, each one hit.
    for (int i = 0; i < kEnemies; ++i) {
        SceneObject* o = e.create("Enemy" + std::to_string(i));
        o->setTag("Enemy");
        o->setLocalPosition({float(i % 20) * 3 - 30, 0, float(i / 20) * 3});
        auto* c = addComponent<CharacterBase>(o, "EnemyCharacter");
        c->takeDamage(c->maxHealth * float(i % 9 + 1) / 10);
    }
    ui::UiFrame f;
    for (auto _ : state) {
        bars->lateUpdate();
        ui::buildUi(f, {2400, 1080});
        benchmark::DoNotOptimize(f.vertices.data());
    }
    g_bars = int(bars->bars().size());
    g_calls = int(f.commands.size());
    g_quads = int(f.vertices.size() / 4);
}
BENCHMARK(enemy_health_bars_300_cpu)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: enemy_health_bars_300_cpu = %.3f ms (goal < 0.25 ms per frame, %d bars, %d quads drawn)\n",
                reporter.firstCpu(), g_bars, g_quads);
    std::printf("figure: enemy_health_bars_300_draw_calls = %d calls (goal 1)\n", g_calls);
    return 0;
}
