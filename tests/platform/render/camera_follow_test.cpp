// The chase camera and the walls of the city: pulled in at once by a wall
// between it and the target, eased back out when the way is clear, never with
// the wall in between and never inside it.
#include "platform/GameplayFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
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

// How steeply the camera looks down at the look point, in degrees.
float pitchOf(const FollowCamera& cam, Vec3 focus) {
    const Vec3 d = focus - cam.object().position();
    return -std::atan2(d.y, std::hypot(d.x, d.z)) / kDegToRad;
}

// A slim robot (capsule radius 0.4, the camera sphere's width) stands with
// its back on a wall: its near face is 0.4 m behind the look point. Closing
// in would put the camera in the robot's head and looking straight down
// would lose the street: it rises, no further than maxPitch, and where the
// wall is too near for that it swings round beside the robot instead. When the wall
// goes it comes back to the angle the player chose (here dragged 30 degrees
// round and raised), gently. Without a wall close behind, rising is enough.
TEST_F(FollowCameraWalls, BackedAgainstAWallItRisesNoSteeperThanItsCapAndComesBackToTheChosenAngle) {
    auto* body = target->add<CapsuleCollider>();
    body->radius = 0.4f;
    body->height = 2.2f;
    body->center = {0, 1.1f, 0};
    body->refreshShape();
    cam->yaw = 30;
    cam->height = 4.5f;  // the player's choice: 30 degrees round, 3 m above the look point
    steps(1);
    const Vec3 chosen = cam->object().position();
    const float chosenPitch = pitchOf(*cam, focus());
    const struct {
        const char* what;
        float gap;  // metres from the look point to the wall's near face
        bool swings;
    } cases[] = {{"the wall close behind", 0.4f, true}, {"a low wall 2 m behind", 2.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A tower across the chosen line, its near face c.gap behind the target.
        const float h = c.swings ? 30 : 4.3f;
        SceneObject* wall = box("Tower", {0, h / 2, -c.gap - 0.5f}, {10, h, 1});
        float steepest = 0, nearest = 1e9f;
        for (int i = 0; i < 60; ++i) {
            steps(1);
            steepest = std::max(steepest, pitchOf(*cam, focus()));
            nearest = std::min(nearest, cam->currentDistance());
            EXPECT_TRUE(seesTarget()) << "frame " << i;
            EXPECT_GT(cam->object().position().z, -c.gap - cam->collisionRadius * 0.5f + 0.05f) << "frame " << i;
        }
        EXPECT_LE(steepest, cam->maxPitch + 1) << "it looks straight down";
        EXPECT_GT(cam->currentDistance(), cam->minDistance - 0.1f) << "in the robot's head";
        if (!c.swings) EXPECT_GT(pitchOf(*cam, focus()), chosenPitch + 5) << "it did not rise";
        // Beside the robot rather than behind it, or still behind it (risen).
        const Vec3 off = cam->object().position() - focus();
        EXPECT_EQ(std::fabs(off.x) > std::fabs(off.z), c.swings);

        wall->setActive(false);
        steps(1);
        EXPECT_GT(distance(cam->object().position(), chosen), 0.5f) << "it snapped back";
        steps(240);
        EXPECT_NEAR(distance(cam->object().position(), chosen), 0, 0.1f) << "not back at the chosen angle";
        engine->destroy(wall);
        steps(1);
    }
}

// A drag moves the camera whatever else it is doing: free, pulled in by a
// wall, or swung round by one close behind. 40 pixels across turn the view
// 10 degrees round the target within a few frames, and 40 up tip it down.
TEST_F(FollowCameraWalls, ADragAlwaysMovesIt) {
    auto* body = target->add<CapsuleCollider>();
    body->radius = 0.4f;
    body->height = 2.2f;
    body->center = {0, 1.1f, 0};
    body->refreshShape();
    cam->smoothing = 8;
    const struct {
        const char* what;
        float gap;  // 0: no wall
    } cases[] = {{"free", 0}, {"a wall 3 m behind", 3}, {"a wall close behind", 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* wall = c.gap > 0 ? box("Tower", {0, 15, -c.gap - 0.5f}, {10, 30, 1}) : nullptr;
        steps(90);
        for (const char* axis : {"LookX", "LookY"}) {
            SCOPED_TRACE(axis);
            const Vec3 before = cam->object().position();
            const Vec3 look = cam->object().forward();
            // A finger on the 3D view, dragged 40 pixels across or up in one frame.
            const Vec2 at{900, 500};
            input().push(InputEvent::pointerDown(9, at));
            input().push(InputEvent::pointerMove(9, at + (std::string(axis) == "LookX" ? Vec2{40, 0} : Vec2{0, -40})));
            steps(1);
            input().push(InputEvent::pointerUp(9, at));
            steps(20);
            const Vec3 after = cam->object().position();
            const float turned = std::acos(std::clamp(dot(look, cam->object().forward()), -1.0f, 1.0f)) / kDegToRad;
            // Free, the drag across turns the view 10 degrees and the one up about 3.
            if (std::string(axis) == "LookX") {
                EXPECT_GT(turned, 5) << "the view did not turn";
            } else {
                EXPECT_GT(turned, 1.5f) << "the view did not tip";
                EXPECT_GT(after.y, before.y + 0.05f) << "the drag up did not raise it";
            }
        }
        if (wall) engine->destroy(wall);
        cam->yaw = 0;
        cam->height = 1.5f;
        steps(240);
    }
}

// A thin prop marked SeeThrough (a lamp post: its pole's collider does not
// block the camera) between the camera and the target does not pull the
// camera in: it fades, and is solid again once it is out of the way.
TEST_F(FollowCameraWalls, AThinPropInTheWayFadesAndDoesNotPullItIn) {
    SceneObject* lamp = engine->create("Lamp");
    lamp->setLocalPosition({0, 0, -4});
    lamp->add<SeeThrough>();
    SceneObject* pole = engine->create("Pole");
    pole->setParent(lamp);
    pole->setLocalPosition({0, 2.5f, 0});
    pole->setLocalScale({0.18f, 2.5f, 0.18f});
    MeshRenderer* drawn = pole->add<MeshRenderer>();
    drawn->shape = "cylinder";
    auto* solid = pole->add<BoxCollider>();
    solid->blocksCamera = false;
    solid->refreshShape();
    steps(10);
    EXPECT_NEAR(cam->currentDistance(), 9, 1e-3) << "it pulled in for a lamp post";
    EXPECT_NEAR(drawn->opacity, cam->seeThrough, 1e-4);
    EXPECT_TRUE(physics->raycast({0, 1.5f, -9}, {0, 0, 1}, 9)) << "the pole still stands in the world";
    lamp->setLocalPosition({4, 0, -4});
    steps(30);
    EXPECT_EQ(drawn->opacity, 1);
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
