// The chase camera and the walls of the city: pulled in at once by a wall
// between it and the target, eased back out when the way is clear, never with
// the wall in between and never inside it.
#include "platform/GameplayFixture.h"

#include "platform/render/RenderComponents.h"

namespace mecha::test {
namespace {

class FollowCameraWalls : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        target = engine->create("Target");
        target->setLocalPosition({0, 0, 0});  // faces +z: the camera wants to be at z = -9
        SceneObject* c = engine->create("Camera");
        cam = c->add<FollowCamera>();
        cam->target = target->ref();
        cam->distance = 9;
        cam->height = 1.5f;  // level with the look point: the camera sits 9 m straight behind it
        cam->lookHeight = 1.5f;
        cam->smoothing = 0;
        cam->followHeading = false;
    }
    Vec3 focus() const { return target->position() + Vec3{0, 1.5f, 0}; }
    // The ray from the camera to the target's look point meets no static collider.
    bool seesTarget() const {
        Vec3 from = cam->object().position();
        Vec3 d = focus() - from;
        return !physics->raycast(from, d, d.length(), nullptr, target);
    }
    SceneObject* target = nullptr;
    FollowCamera* cam = nullptr;
};

TEST_F(FollowCameraWalls, AWallPullsTheCameraInAtOnceAndItEasesOutWhenTheWayIsClear) {
    steps(1);
    EXPECT_NEAR(cam->currentDistance(), 9, 1e-3);

    // A wall 4 m behind the target, 1 m thick: its near face is at z = -3.5.
    SceneObject* wall = box("Wall", {0, 1.5f, -4}, {10, 6, 1});
    steps(1);
    EXPECT_TRUE(seesTarget());
    float z = cam->object().position().z;
    EXPECT_GT(z, -3.5f + cam->collisionRadius - 0.01f) << "inside or behind the wall";
    EXPECT_LT(z, -3.0f) << "pulled in further than the wall asks";

    // The wall goes: the camera moves back out over about a second, not at once.
    wall->setActive(false);
    steps(1);
    float d1 = cam->currentDistance();
    EXPECT_GT(d1, 3.1f);
    EXPECT_LT(d1, 4.5f);
    steps(120);
    EXPECT_NEAR(cam->currentDistance(), 9, 0.05f);
}

TEST_F(FollowCameraWalls, BackedAgainstAWallItRisesOverTheTargetAndSettlesBackLater) {
    // A slim robot (capsule radius 0.4, the camera sphere's width) stands with
    // its back on a wall: the wall's near face is 0.4 m behind the look point.
    // Closing in would put the camera in the robot's head; it looks down from
    // above and behind instead.
    auto* body = target->add<CapsuleCollider>();
    body->radius = 0.4f;
    body->height = 2.2f;
    body->center = {0, 1.1f, 0};
    body->refreshShape();
    steps(1);
    SceneObject* wall = box("Tower", {0, 15, -0.9f}, {10, 30, 1});
    // In at once, with the wall never in between; up over a moment.
    steps(1);
    EXPECT_TRUE(seesTarget());
    EXPECT_GT(cam->object().position().z, -0.4f + 0.1f) << "inside or behind the wall";
    steps(25);
    Vec3 at = cam->object().position();
    EXPECT_TRUE(seesTarget());
    EXPECT_GT(at.z, -0.4f + 0.1f) << "inside or behind the wall";
    EXPECT_GT(cam->currentDistance(), 1.0f) << "in the robot's head";
    EXPECT_GT(at.y, focus().y + 1.0f) << "above the robot";
    EXPECT_LT(cam->object().forward().y, -0.9f) << "looking down at it";

    // The wall goes: it comes down behind the target again, gently.
    wall->setActive(false);
    steps(1);
    EXPECT_GT(cam->object().position().y, focus().y + 1);
    steps(180);
    EXPECT_NEAR(cam->object().position().z, -9, 0.1f);
    EXPECT_NEAR(cam->object().position().y, focus().y, 0.1f);
}

TEST_F(FollowCameraWalls, MovingBodiesAndTheTargetItselfDoNotPullItIn) {
    // The target's own collider, and between the two a body that moves: a
    // pushed crate, or a walker moved by code (a kinematic body of no mass,
    // which Bullet files among the static ones).
    auto* own = target->add<BoxCollider>();
    own->size = {1, 3, 1};
    own->refreshShape();
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        SceneObject* crate = box("Crate", {0, 1.5f, -5}, {2, 2, 2});
        auto* body = crate->add<Rigidbody>();
        body->mass = 10;
        body->isKinematic = kinematic;
        body->useGravity = false;
        steps(1);
        EXPECT_NEAR(cam->currentDistance(), 9, 1e-3);
        engine->destroy(crate);
        steps(1);
    }
}

// A soldier (a kinematic body with a torso and a head) stepping between the
// camera and the target is drawn see-through while it stands there, fading
// over a few frames each way; a wall is never faded, and the soldier is
// solid again at once when the camera goes.
TEST_F(FollowCameraWalls, ABodyInTheWayFadesAndComesBackSolid) {
    SceneObject* soldier = engine->create("Soldier");
    soldier->setLocalPosition({3, 0, -4});  // beside the line at first
    auto* capsule = soldier->add<CapsuleCollider>();
    capsule->radius = 0.45f;
    capsule->height = 2;
    capsule->center = {0, 1, 0};
    capsule->refreshShape();
    soldier->add<Rigidbody>()->isKinematic = true;
    MeshRenderer* parts[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject* part = engine->create(i ? "Head" : "Torso");
        part->setParent(soldier);
        parts[i] = part->add<MeshRenderer>();
    }
    SceneObject* wall = box("Wall", {4, 1, -4}, {1, 2, 1});
    MeshRenderer* brick = wall->add<MeshRenderer>();
    steps(5);
    EXPECT_EQ(parts[0]->opacity, 1);

    soldier->setLocalPosition({0, 0, -4});
    float last = 1, biggestStep = 0;
    int frames = 0;
    while (parts[0]->opacity > cam->seeThrough && frames < 50) {
        steps(1);
        ++frames;
        biggestStep = std::max(biggestStep, last - parts[0]->opacity);
        last = parts[0]->opacity;
    }
    EXPECT_NEAR(parts[0]->opacity, cam->seeThrough, 1e-4);
    EXPECT_EQ(parts[1]->opacity, parts[0]->opacity);
    EXPECT_GE(frames, 3) << "it popped";
    EXPECT_LE(frames, 6) << "too slow: the soldier covers the hero meanwhile";
    EXPECT_LT(biggestStep, 0.3f);
    EXPECT_NEAR(cam->currentDistance(), 9, 1e-3);  // and the camera stayed where it was
    steps(30);
    EXPECT_NEAR(parts[0]->opacity, cam->seeThrough, 1e-4);  // for as long as it stands there

    // It steps aside: back to solid over about a third of a second.
    soldier->setLocalPosition({3, 0, -4});
    steps(5);
    EXPECT_GT(parts[0]->opacity, cam->seeThrough);
    EXPECT_LT(parts[0]->opacity, 1);
    steps(20);
    EXPECT_EQ(parts[0]->opacity, 1);
    EXPECT_EQ(brick->opacity, 1);

    soldier->setLocalPosition({0, 0, -4});
    steps(10);
    ASSERT_LT(parts[0]->opacity, 1);
    cam->setEnabled(false);
    EXPECT_EQ(parts[0]->opacity, 1);
    EXPECT_EQ(parts[1]->opacity, 1);
}

TEST_F(FollowCameraWalls, SphereCastStopsWhereTheSphereFirstTouches) {
    box("Wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics->sphereCast({0, 0, -5}, 0.5f, {0, 0, 1}, 20, &hit));
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);  // the face at z = 4.5, less the radius
    // Passing beside the wall: a ray would miss it at x = 2.3, a sphere of 0.5 does not.
    EXPECT_FALSE(physics->raycast({2.3f, 0, -5}, {0, 0, 1}, 20));
    EXPECT_TRUE(physics->sphereCast({2.3f, 0, -5}, 0.5f, {0, 0, 1}, 20));
}

}  // namespace
}  // namespace mecha::test
