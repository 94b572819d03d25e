// 2,000 enemies walking their patrols on navmesh agents in level 20 of
// "MainScene", headless: one frame (with one physics step in it, the costly
// kind at 60 Hz) of the whole runtime, in ms of CPU time. The soldiers stand
// 25 m and more from the hero, each with three patrol points of its own
// around where it starts, so they walk, turn, wait and walk on, and sense
// for the hero every step, as a level's patrols do.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "HeaviestLevel.h"

#include <cmath>
#include <cstdio>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/SceneLoader.h"

using namespace mecha;

namespace {

constexpr int kEnemies = 2000;
constexpr int kLevel = 20;
int g_spots = 0, g_enemies = 0, g_walking = 0, g_patrolling = 0, g_objects = 0;

class Patrols {
public:
    Patrols() {
        SceneObject* content = bench::openLevel(h, kLevel);
        SceneObject* player = h.engine().findWithTag("Player");
        if (!content || !player) return;
        Engine& e = h.engine();
        NavWorld& nav = h.runtime().navigation();
        const Vec3 hero = player->position();
        static const char* kinds[] = {"world/Soldier", "world/Brute", "world/Scout"};
        Template templates[3];
        for (int k = 0; k < 3; ++k) templates[k] = loadTemplate(e.assetDir(), kinds[k]);
        // Spots on the mesh on a 3.5 m grid around the hero, at least 25 m
        // away, every so many of them taken: patrols spread over the level
        // as a level's are, a few metres apart at the least.
        std::vector<Vec3> spots;
        for (float x = -240; x <= 240; x += 3.5f)
            for (float z = -240; z <= 240; z += 3.5f) {
                Vec3 at;
                const Vec3 want = hero + Vec3{x, 0, z};
                if (!nav.nearestPoint(want, &at, 0.5f) || distance(at, hero) < 25) continue;
                spots.push_back(at);
            }
        const double stride = double(spots.size()) / kEnemies;
        for (int i = 0; stride >= 1 && i < kEnemies; ++i) {
            const Vec3 at = spots[size_t(double(i) * stride)];
            std::vector<Vec3> points{at};
            for (Vec3 off : {Vec3{6, 0, 0}, Vec3{0, 0, 6}, Vec3{-6, 0, 0}}) {
                Vec3 p;
                if (nav.nearestPoint(at + off, &p, 2)) points.push_back(p);
            }
            const int kind = i % 3;
            SceneObject* o = e.instantiate(templates[kind], at, Quat{}, content);
            auto* ai = o ? o->get<EnemyAI>() : nullptr;
            if (!ai) continue;
            ai->patrolPoints = points;
            ai->patrolWait = 0.5f;
            ai->maxHealth = ai->health = 1e9f;
            ai->attackDamage = 0;
            enemies.push_back(ai);
        }
        g_spots = int(spots.size());
        nav.buildFromScene();  // the crowd is sized for everyone who joined
        for (int i = 0; i < 120; ++i) frame();  // two seconds: everyone on the way
    }
    bool ready() const { return int(enemies.size()) == kEnemies; }
    void frame() { h.runtime().frame(Engine::kFixedDeltaTime); }
    int walking() const {
        int n = 0;
        for (EnemyAI* ai : enemies)
            if (auto* agent = ai->object().get<NavMeshAgent>()) n += agent->velocity().length() > 0.1f;
        return n;
    }
    int patrolling() const {
        int n = 0;
        for (EnemyAI* ai : enemies) n += ai->mode() == EnemyAI::Mode::Patrol;
        return n;
    }

    Harness h;
    std::vector<EnemyAI*> enemies;
};

void enemies_2000(benchmark::State& state) {
    static Patrols* patrols = new Patrols();  // one level for every repetition
    if (!patrols->ready()) {
        state.SkipWithError("could not place 2,000 enemies on the level's navmesh");
        return;
    }
    for (auto _ : state) patrols->frame();
    g_enemies = int(patrols->enemies.size());
    g_walking = patrols->walking();
    g_patrolling = patrols->patrolling();
    g_objects = int(patrols->h.engine().objectCount());
}
BENCHMARK(enemies_2000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(bench::kRepeats);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: enemies_2000_frame_cpu = %.2f ms (goal <= 3; median of %d; %d enemies, %d patrolling, %d walking "
                "at the end, %d objects, %d spots on the mesh)\n",
                reporter.medianCpu("enemies_2000"), bench::kRepeats, g_enemies, g_patrolling, g_walking, g_objects, g_spots);
    return 0;
}
