// The hero stays in view in the narrow streets: over the QA bot's runs of all
// twenty levels, every frame's ray from the drawing camera to the hero's
// chest (the follow camera's look point) is clear of the level's buildings
// and props. Prints the count as a figure, like the benchmarks.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/Harness.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"

using namespace mecha;

namespace {

// Looks after every frame's late updates (in the render turn), when the
// cameras have moved for the frame.
class HeroVisibility final : public Subsystem {
public:
    void render() override {
        Camera* cam = Camera::main();
        if (!cam) return;
        auto* follow = cam->object().get<FollowCamera>();
        SceneObject* hero = follow ? follow->target.get() : nullptr;
        PhysicsWorld* world = PhysicsWorld::current();
        if (!hero || !hero->activeInHierarchy() || !world) return;
        ++frames;
        Vec3 from = cam->object().position();
        Vec3 to = hero->position() + Vec3{0, follow->lookHeight, 0};
        Vec3 d = to - from;
        // A thin sweep (1 cm) rather than a ray, counting static colliders only:
        // an enemy or a car passing between is not a wall.
        if (world->sphereCast(from, 0.01f, d, d.length(), nullptr, hero, true)) ++hidden;
    }
    long frames = 0, hidden = 0;
};

}  // namespace

TEST(CameraVisibility, TheHeroIsInViewInEveryFrameOfEveryLevel) {
    long frames = 0, hidden = 0;
    std::string worst;
    for (int n = 1; n <= 20; ++n) {
        Harness h;
        prefs().setInt("CurrentLevel", n);
        ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
        HeroVisibility probe;
        h.engine().addSubsystem(&probe);
        std::ostringstream out;
        runAutoplay(h.runtime(), {}, out);  // a lost level still counts its frames
        h.engine().removeSubsystem(&probe);
        frames += probe.frames;
        hidden += probe.hidden;
        if (probe.hidden) worst += " level " + std::to_string(n) + ": " + std::to_string(probe.hidden);
    }
    std::printf("figure: camera_hero_hidden_frames = %ld frames of %ld (goal 0)\n", hidden, frames);
    EXPECT_GT(frames, 20 * 600);  // the runs did play
    EXPECT_EQ(hidden, 0) << worst;
}
