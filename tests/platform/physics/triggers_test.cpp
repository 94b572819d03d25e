// Trigger overlaps: enter once, stay on every physics step, exit once, to both
// objects, and a disabled or destroyed collider ends its overlaps at once.
#include <string>
#include <vector>

#include "platform/GameplayFixture.h"

namespace mecha::test {
namespace {

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void note(const char* what, Collider& other) {
        log->push_back(object().name() + " " + what + " " + other.object().name());
    }
    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
};

class Triggers : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zone->add<Recorder>()->log = &log;
        mover = engine->create("Mover");
        mover->setLocalPosition({10, 0, 0});
        mover->add<SphereCollider>()->radius = 0.5f;
        mover->add<Rigidbody>()->isKinematic = true;
        mover->add<Recorder>()->log = &log;
    }
    std::vector<std::string> log;
    SceneObject* zone = nullptr;
    SceneObject* mover = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(Triggers, EnterThenStayEveryStepThenExitToBothSides) {
    steps(2);
    EXPECT_TRUE(log.empty());
    mover->setLocalPosition({0.5f, 0, 0});
    steps(1);
    EXPECT_EQ(log, (Log{"Zone enter Mover", "Mover enter Zone"}));
    log.clear();
    steps(3);
    EXPECT_EQ(log, (Log{"Zone stay Mover", "Mover stay Zone", "Zone stay Mover", "Mover stay Zone",
                        "Zone stay Mover", "Mover stay Zone"}));
    log.clear();
    mover->setLocalPosition({10, 0, 0});
    steps(2);
    EXPECT_EQ(log, (Log{"Zone exit Mover", "Mover exit Zone"}));
}

// A trigger hanging under a body (an enemy's hit box) moves with it and always
// overlaps it: it never reports that body, and still reports every other one.
TEST_F(Triggers, ATriggerUnderABodyHearsOtherBodiesButNotItsOwn) {
    SceneObject* hitBox = engine->create("HitBox", mover);
    auto* box = hitBox->add<BoxCollider>();
    box->isTrigger = true;
    box->size = {1.5f, 1.5f, 1.5f};
    box->refreshShape();
    hitBox->add<Recorder>()->log = &log;
    SceneObject* other = engine->create("Other");
    other->setLocalPosition({-10, 0, 0});
    other->add<SphereCollider>()->radius = 0.5f;
    other->add<Rigidbody>()->isKinematic = true;
    steps(3);
    EXPECT_TRUE(log.empty()) << log.front();
    other->setLocalPosition({10.5f, 0, 0});
    steps(1);
    EXPECT_EQ(log, (Log{"HitBox enter Other"}));
}

TEST_F(Triggers, StayIsReportedPerPhysicsStepNotPerFrame) {
    mover->setLocalPosition({0, 0, 0});
    steps(1);
    log.clear();
    // Short frames: 12 frames of 1/60 s hold 10 physics steps of 0.02 s.
    for (int i = 0; i < 12; ++i) engine->frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("Zone stay Mover")), 10);
}

// Each way of switching a collider off ends the overlap with an exit at once,
// and a collider switched back on enters again.
struct OffCase {
    const char* name;
    void (*off)(SceneObject* zone, SceneObject* mover);
    void (*on)(SceneObject* zone, SceneObject* mover);
};

TEST_F(Triggers, SwitchingAColliderOffReportsExitAtOnce) {
    const OffCase cases[] = {
        {"trigger collider disabled", [](SceneObject* z, SceneObject*) { z->get<Collider>()->setEnabled(false); },
         [](SceneObject* z, SceneObject*) { z->get<Collider>()->setEnabled(true); }},
        {"mover collider disabled", [](SceneObject*, SceneObject* m) { m->get<Collider>()->setEnabled(false); },
         [](SceneObject*, SceneObject* m) { m->get<Collider>()->setEnabled(true); }},
        {"mover body disabled", [](SceneObject*, SceneObject* m) { m->get<Rigidbody>()->setEnabled(false); },
         [](SceneObject*, SceneObject* m) { m->get<Rigidbody>()->setEnabled(true); }},
    };
    mover->setLocalPosition({0, 0, 0});
    for (const OffCase& c : cases) {
        SCOPED_TRACE(c.name);
        steps(2);
        log.clear();
        c.off(zone, mover);
        EXPECT_EQ(log, (Log{"Zone exit Mover", "Mover exit Zone"}));
        log.clear();
        steps(2);
        EXPECT_TRUE(log.empty());
        c.on(zone, mover);
        steps(1);
        EXPECT_EQ(log, (Log{"Zone enter Mover", "Mover enter Zone"}));
    }
}

TEST_F(Triggers, DeactivatedOrDestroyedObjectOnlyTellsTheOtherSide) {
    mover->setLocalPosition({0, 0, 0});
    steps(2);
    log.clear();
    mover->setActive(false);
    EXPECT_EQ(log, (Log{"Zone exit Mover"}));
    mover->setActive(true);
    steps(1);
    log.clear();
    engine->destroy(mover);
    engine->frame(0);  // freed at the end of this frame
    EXPECT_EQ(log, (Log{"Zone exit Mover"}));
    log.clear();
    steps(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Triggers, RaycastSkipsTriggersAndTheIgnoredObject) {
    SceneObject* wall = box("Wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({0, 0, -5}, {0, 0, 1}, 20, &hit));
    EXPECT_EQ(&hit.collider->object(), wall);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(physics->raycast({0, 0, -5}, {0, 0, 1}, 20, &hit, nullptr, true));
    EXPECT_EQ(&hit.collider->object(), zone);
    EXPECT_FALSE(physics->raycast({0, 0, -5}, {0, 0, 1}, 20, &hit, wall));
}

// A body whose colliders are all off (a dead enemy's) has no shape to hit:
// rays pass through where it stands.
TEST_F(Triggers, RaycastPassesThroughABodyWithoutColliders) {
    mover->setLocalPosition({0, 0, 3});
    mover->get<Collider>()->setEnabled(false);
    steps(1);
    SceneObject* wall = box("Wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({0, 0, -5}, {0, 0, 1}, 20, &hit));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(&hit.collider->object(), wall);
}

}  // namespace
}  // namespace mecha::test
