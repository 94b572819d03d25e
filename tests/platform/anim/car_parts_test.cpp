// A car model's moving parts: wheels that roll as far as the car goes and
// steer with its turning, and a police light bar that flashes only while
// the object it watches is out.
#include <cmath>

#include "platform/GameplayFixture.h"
#include "platform/anim/CarParts.h"
#include "platform/render/RenderComponents.h"

namespace mecha::test {
namespace {

class CarParts : public GameplayFixture {
protected:
    // A car of four wheels (radius 0.5, axles 1.3 m either side of the middle).
    Wheels* car() {
        SceneObject* c = engine->create("Car");
        for (int k = 0; k < 4; ++k) {
            SceneObject* w = engine->create("Wheel" + std::to_string(k), c);
            w->setLocalPosition({k % 2 ? 0.9f : -0.9f, 0.5f, k < 2 ? 1.3f : -1.3f});
            engine->create("Spin", w);
        }
        auto* wheels = c->add<Wheels>();
        wheels->radius = 0.5f;
        wheels->wheelBase = 2.6f;
        steps(1);
        return wheels;
    }
    static float yawOf(const SceneObject* o) {
        const Vec3 f = o->localRotation().rotate({0, 0, 1});
        return std::atan2(f.x, f.z) * 180 / 3.14159265f;
    }
};

TEST_F(CarParts, WheelsRollAsFarAsTheCarGoesAndSteerWithItsTurn) {
    Wheels* w = car();
    SceneObject& c = w->object();
    ASSERT_EQ(w->wheelCount(), 4u);
    // Standing: nothing turns.
    steps(10);
    EXPECT_FLOAT_EQ(w->rolled(), 0);
    // One metre forwards in ten frames: 1 / 0.5 radians of roll.
    for (int i = 0; i < 10; ++i) {
        c.setPosition(c.position() + Vec3{0, 0, 0.1f});
        steps(1);
    }
    EXPECT_NEAR(w->rolled(), 2.0f * 180 / 3.14159265f, 0.05f);
    EXPECT_NEAR(std::fabs(w->steering()), 0, 0.01f);
    // Half a metre backwards rolls half of it back.
    for (int i = 0; i < 5; ++i) {
        c.setPosition(c.position() - Vec3{0, 0, 0.1f});
        steps(1);
    }
    EXPECT_NEAR(w->rolled(), 1.0f * 180 / 3.14159265f, 0.05f);
    // Sliding sideways does not roll them.
    const float before = w->rolled();
    for (int i = 0; i < 5; ++i) {
        c.setPosition(c.position() + Vec3{0.1f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(w->rolled(), before, 0.01f);
    // Driving round a right-hand bend of 10 m radius at 10 m/s: the front
    // wheels turn right by atan(2.6 / 10), the rear ones stay straight.
    const float dt = Engine::kFixedDeltaTime, speed = 10, radius = 10;
    float heading = 0;
    for (int i = 0; i < 60; ++i) {
        heading += speed / radius * dt;
        c.setPosition(c.position() + Vec3{std::sin(heading), 0, std::cos(heading)} * (speed * dt));
        c.setRotation(Quat::axisAngle({0, 1, 0}, heading));
        steps(1);
    }
    const float bend = std::atan(2.6f / radius) * 180 / 3.14159265f;
    EXPECT_NEAR(w->steering(), bend, 1.0f);
    EXPECT_NEAR(yawOf(c.child("Wheel0")), bend, 1.0f);
    EXPECT_NEAR(yawOf(c.child("Wheel1")), bend, 1.0f);
    EXPECT_NEAR(yawOf(c.child("Wheel2")), 0, 0.01f);
    // The spin joint carries the roll about the axle.
    const Vec3 up = c.child("Wheel2")->child("Spin")->localRotation().rotate({0, 1, 0});
    EXPECT_NEAR(std::atan2(up.z, up.y) * 180 / 3.14159265f, std::remainder(w->rolled(), 360.0f), 0.5f);
    // Stopped, the front wheels ease straight again.
    steps(60);
    EXPECT_NEAR(w->steering(), 0, 0.5f);
}

TEST_F(CarParts, TheLightBarFlashesOnlyWhileItsSquadIsOut) {
    SceneObject* squad = engine->create("Squad");
    squad->setActive(false);
    SceneObject* c = engine->create("PoliceCar");
    SceneObject* bar = engine->create("LightBar", c);
    auto lamp = [&](const char* name, Color col) {
        auto* m = engine->create(name, bar)->add<MeshRenderer>();
        m->color = col;
        m->emission = 0.15f;
        return m;
    };
    MeshRenderer* red = lamp("LightR", {1, 0.1f, 0.1f, 1});
    MeshRenderer* blue = lamp("LightB", {0.1f, 0.3f, 1, 1});
    auto* lights = c->add<LightBar>();
    lights->period = 0.4f;
    struct Case {
        bool watched, out;
        bool flashes;
    };
    for (Case k : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        lights->watch = k.watched ? squad->ref() : ObjectRef{};
        squad->setActive(k.out);
        int redLit = 0, blueLit = 0;
        for (int i = 0; i < 60; ++i) {  // 1.2 s: three periods
            steps(1);
            EXPECT_EQ(lights->flashing(), k.flashes);
            if (lights->lit() == 'R') {
                ++redLit;
                EXPECT_GT(red->emission, blue->emission);
            }
            if (lights->lit() == 'B') {
                ++blueLit;
                EXPECT_GT(blue->emission, red->emission);
            }
        }
        if (k.flashes) {
            // Red and blue in turn, each about half the time.
            EXPECT_NEAR(redLit, 30, 3);
            EXPECT_NEAR(blueLit, 30, 3);
        } else {
            EXPECT_EQ(redLit + blueLit, 0);
            EXPECT_LT(red->emission, 0.5f);
            EXPECT_LT(blue->emission, 0.5f);
        }
    }
}

}  // namespace
}  // namespace mecha::test
