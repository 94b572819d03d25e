// The hero stays in view in the narrow streets: over the QA bot's runs of all
// twenty levels, with the three robots in turn (it walks, drives the car form
// on long trips and flies now and then), every frame's ray from the drawing
// camera to the hero's chest (the follow camera's look point) is clear of the
// level's buildings and props, and the camera's eye is never inside one.
// Counted per follow camera: the robot's, the car's, and the robot's in
// flight. Prints the counts as figures, like the benchmarks.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/Harness.h"
#include "hero/HeroCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"

using namespace mecha;

namespace {

enum Form { Robot, Car, Flight, kForms };
const char* const kFormNames[kForms] = {"robot", "car", "flight"};

struct Counts {
    long frames = 0, hidden = 0, inside = 0;
    void add(const Counts& o) {
        frames += o.frames;
        hidden += o.hidden;
        inside += o.inside;
    }
};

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
        auto* robot = hero->get<HeroCharacter>();
        Counts& c = form[robot ? (robot->isFlying ? Flight : Robot) : Car];
        ++c.frames;
        Vec3 from = cam->object().position();
        Vec3 to = hero->position() + Vec3{0, follow->lookHeight, 0};
        Vec3 d = to - from;
        // A thin sweep (1 cm) rather than a ray, counting static colliders only:
        // an enemy or a car passing between is not a wall.
        if (world->sphereCast(from, 0.01f, d, d.length(), nullptr, hero, true)) ++c.hidden;
        // The eye in a wall, or so close that the near clip plane cuts it open.
        for (Collider* near : world->overlapSphere(from, cam->nearClip))
            if (!near->isTrigger && !near->attachedRigidbody()) {
                ++c.inside;
                break;
            }
    }
    Counts form[kForms];
};

}  // namespace

TEST(CameraVisibility, TheHeroIsInViewInEveryFrameOfEveryLevel) {
    Counts form[kForms];
    std::string worst;
    for (int n = 1; n <= 20; ++n) {
        Harness h;
        prefs().setInt("CurrentLevel", n);
        prefs().setInt("CurrentItemInPlay", n % 3);  // each robot and its car, slim and wide
        ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
        HeroVisibility probe;
        h.engine().addSubsystem(&probe);
        std::ostringstream out;
        if (runAutoplay(h.runtime(), {}, out) != 0) std::printf("%s", out.str().c_str());  // its frames still count
        h.engine().removeSubsystem(&probe);
        for (int f = 0; f < kForms; ++f) {
            form[f].add(probe.form[f]);
            if (probe.form[f].hidden || probe.form[f].inside)
                worst += " level " + std::to_string(n) + " " + kFormNames[f] + ": " +
                         std::to_string(probe.form[f].hidden) + " hidden, " + std::to_string(probe.form[f].inside) +
                         " inside;";
        }
    }
    Counts all;
    std::string each;
    for (int f = 0; f < kForms; ++f) {
        all.add(form[f]);
        each += std::string(f ? ", " : "") + kFormNames[f] + " " + std::to_string(form[f].hidden) + " of " +
                std::to_string(form[f].frames);
    }
    std::printf("figure: camera_hero_hidden_frames = %ld frames of %ld (goal 0): %s\n", all.hidden, all.frames,
                each.c_str());
    std::printf("figure: camera_inside_collider_frames = %ld frames of %ld (goal 0)\n", all.inside, all.frames);
    // Every camera had a real share of the runs: the bot walks most, drives
    // the long trips and flies now and then.
    EXPECT_GT(form[Robot].frames, 20 * 600);
    EXPECT_GT(form[Car].frames, 1500);
    EXPECT_GT(form[Flight].frames, 600);
    EXPECT_EQ(all.hidden, 0) << worst;
    EXPECT_EQ(all.inside, 0) << worst;
}
