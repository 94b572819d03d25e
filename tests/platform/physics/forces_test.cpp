// Rigid bodies: the force modes, gravity and kinematic switches, and the
// transform sync in both directions.
#include <algorithm>
#include <vector>

#include "platform/GameplayFixture.h"

namespace mecha::test {
namespace {

class Bodies : public GameplayFixture {
protected:
    Rigidbody* ball(Vec3 pos, float mass) {
        SceneObject* o = engine->create("Ball");
        o->setLocalPosition(pos);
        o->add<SphereCollider>();
        auto* rb = o->add<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
};

TEST_F(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step of 0.02 s, 10 units pushed on 2 kg
    } cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Rigidbody* rb = ball({x += 10, 50, 0}, 2);
        rb->useGravity = false;
        steps(1);
        rb->addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        steps(3);  // continuous forces last one step: no further change
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    }
}

TEST_F(Bodies, DynamicBodyDrivesItsObjectAndGravitySwitches) {
    Rigidbody* rb = ball({0, 50, 0}, 1);
    steps(10);
    float vy = rb->velocity().y;
    EXPECT_NEAR(vy, -9.81f * 0.2f, 0.01f);
    EXPECT_LT(rb->object().position().y, 50 - 0.5f * 9.81f * 0.2f * 0.2f + 0.05f);
    rb->useGravity = false;  // a plain field write, picked up at the next step
    steps(10);
    EXPECT_NEAR(rb->velocity().y, vy, 1e-4f);
    // Moving a dynamic body's object is a teleport that keeps the velocity.
    rb->object().setLocalPosition({5, 100, 0});
    steps(1);
    EXPECT_NEAR(rb->object().position().x, 5, 1e-4f);
    EXPECT_NEAR(rb->object().position().y, 100 + vy * 0.02f, 1e-3f);
}

TEST_F(Bodies, KinematicBodyFollowsItsObjectIgnoresForcesAndPushesDynamicOnes) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* pusher = ball({-3, 0.5f, 0}, 1);
    pusher->setKinematic(true);
    Rigidbody* target = ball({0, 0.5f, 0}, 1);
    steps(5);
    pusher->addForce({100, 0, 0}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_EQ(pusher->velocity().x, 0);
    EXPECT_NEAR(pusher->object().position().x, -3, 1e-5f);
    for (int i = 0; i < 50; ++i) {
        pusher->object().setLocalPosition(pusher->object().localPosition() + Vec3{0.1f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher->object().position().x, 2, 1e-4f);
    EXPECT_GT(target->object().position().x, 2.5f);
    // Back to dynamic: it falls onto the ground and rests there.
    pusher->setKinematic(false);
    pusher->object().setLocalPosition({-10, 3, 0});
    steps(100);
    EXPECT_NEAR(pusher->object().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace mecha::test

namespace mecha::test {
namespace {

// A body gliding at 6 m/s, drawn at 60 Hz: shown where it is, it stands still on
// one frame in six; smoothed, it moves evenly, and the simulation is the same.
TEST_F(Bodies, RenderSmoothingShowsEvenMotionWithoutChangingTheSimulation) {
    auto run = [&](bool smooth, std::vector<float>* shownSteps) {
        physics->setRenderSmoothing(smooth);
        Rigidbody* rb = ball({0, 50, 0}, 1);
        rb->useGravity = false;
        steps(1);
        rb->setVelocity({6, 0, 0});
        float last = rb->object().drawnPosition().x;
        for (int i = 0; i < 60; ++i) {
            engine->frame(1.0f / 60);
            float x = rb->object().drawnPosition().x;  // as the renderer saw it
            shownSteps->push_back(x - last);
            last = x;
        }
        engine->frame(0);  // the next frame starts: the offset is gone
        EXPECT_EQ(rb->object().drawOffset.x, 0.0f);
        float x = rb->object().position().x;
        engine->destroy(&rb->object());
        engine->frame(0);
        return x;
    };
    std::vector<float> plain, smooth;
    float a = run(false, &plain);
    float b = run(true, &smooth);
    EXPECT_FLOAT_EQ(a, b);
    EXPECT_EQ(*std::min_element(plain.begin(), plain.end()), 0.0f);
    for (size_t i = 1; i < smooth.size(); ++i) EXPECT_NEAR(smooth[i], 6.0f / 60, 0.01f) << i;
}

}  // namespace
}  // namespace mecha::test

namespace mecha::test {
namespace {

std::vector<Vec3> g_seenAtDestroy;

class PositionAtDestroy final : public Component {
public:
    void onDestroy() override { g_seenAtDestroy.push_back(object().position()); }
};

// Smoothing only changes what is drawn: the body and what hangs under it are
// drawn ahead, while their transforms, an onDestroy hook run at the end of the
// frame and the next physics steps all see the simulated pose, exactly as with
// smoothing off.
TEST_F(Bodies, SmoothingIsDrawnOnlyAndNeverSeenByGameplay) {
    auto run = [&](bool smooth) {
        physics->setRenderSmoothing(smooth);
        Rigidbody* rb = ball({0, 50, 0}, 1);
        rb->useGravity = false;
        SceneObject* mesh = engine->create("Mesh", &rb->object());
        mesh->setLocalPosition({0, 1, 0});
        steps(1);
        rb->setVelocity({6, 0, 0});
        engine->frame(0.03f);  // at least one step, and game time past it
        Vec3 simulated = rb->object().position();
        Vec3 drawn = rb->object().drawnPosition();
        if (smooth) {
            // Ahead along the velocity by the game time since the last step (at most one step).
            EXPECT_GT(drawn.x - simulated.x, 0.0f);
            EXPECT_LE(drawn.x - simulated.x, 6 * Engine::kFixedDeltaTime + 1e-4f);
            EXPECT_FLOAT_EQ(mesh->drawnPosition().x - mesh->position().x, drawn.x - simulated.x);
        } else {
            EXPECT_EQ(drawn.x, simulated.x);
        }
        g_seenAtDestroy.clear();
        rb->object().add<PositionAtDestroy>();
        engine->destroy(&rb->object());
        engine->frame(1.0f / 60);  // drawn ahead in this frame's render, freed after it
        EXPECT_EQ(g_seenAtDestroy.size(), 1u);
        return g_seenAtDestroy.empty() ? Vec3{} : g_seenAtDestroy[0];
    };
    Vec3 plain = run(false), smooth = run(true);
    EXPECT_FLOAT_EQ(plain.x, smooth.x);
}

}  // namespace
}  // namespace mecha::test
