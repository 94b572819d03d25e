// Lifecycle hooks that change the world the runtime is walking: switching their
// own object on or off, adding components, parenting under a dying object.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

struct HookReentryTest : ::testing::Test {
    test::TempAssets assets;
    Harness h{assets.dir()};
    Engine& e() { return h.engine(); }
};

// Switches its own object to `to` from inside the hook.
struct Flipper final : Component {
    bool armed = false, to = false;
    void flip() {
        if (armed) {
            armed = false;
            object().setActive(to);
        }
    }
    void onEnable() override { flip(); }
    void onDisable() override { flip(); }
};

struct Counter final : Component {
    int enables = 0, disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

TEST_F(HookReentryTest, AHookThatFlipsItsOwnObjectLeavesTheRestConsistent) {
    struct Case { const char* name; bool startActive; };
    for (Case c : {Case{"onEnable switches it off", false}, Case{"onDisable switches it on", true}}) {
        SceneObject* p = e().create(c.name);
        SceneObject* child = e().create("Child", p);
        p->setActive(c.startActive);
        auto* flipper = p->add<Flipper>();
        auto* counter = p->add<Counter>();
        const int enables = counter->enables, disables = counter->disables;
        flipper->armed = true;
        flipper->to = c.startActive;
        p->setActive(!c.startActive);

        EXPECT_EQ(p->activeInHierarchy(), c.startActive) << c.name;
        EXPECT_EQ(child->activeInHierarchy(), c.startActive) << c.name;
        // The other component saw no change: the object ended where it began.
        EXPECT_EQ(counter->enables, enables) << c.name;
        EXPECT_EQ(counter->disables, disables) << c.name;
        EXPECT_EQ(counter->isActiveAndEnabled(), c.startActive) << c.name;
    }
}

// Adds components to its own object when switched off (a "powered down" look).
struct SpawnsOnDisable final : Component {
    void onDisable() override {
        for (int i = 0; i < 8; ++i) object().add<Counter>();
    }
};

TEST_F(HookReentryTest, OnDisableMayAddComponentsToItsObject) {
    SceneObject* o = e().create("Robot");
    o->add<SpawnsOnDisable>();
    auto* after = o->add<Counter>();
    o->setActive(false);
    EXPECT_EQ(o->components().size(), 10u);
    EXPECT_EQ(after->disables, 1);
}

// Whatever is placed under an object marked for removal goes with it, as its
// older children do (an onDestroy that drops debris into its own parent).
TEST_F(HookReentryTest, ObjectsPlacedUnderADyingParentDieWithIt) {
    assets.prefab("Debris", R"({"name":"Debris"})");
    Template debris = loadTemplate(assets.dir(), "Debris");
    struct Case { const char* name; SceneObject* (*place)(Engine&, SceneObject*, const Template&); };
    const Case cases[] = {
        {"create", [](Engine& e, SceneObject* p, const Template&) { return e.create("Child", p); }},
        {"instantiate", [](Engine& e, SceneObject* p, const Template& t) { return e.instantiate(t, p); }},
        {"setParent", [](Engine& e, SceneObject* p, const Template&) {
             SceneObject* o = e.create("Child");
             o->setParent(p);
             return o;
         }},
    };
    for (const Case& c : cases) {
        SceneObject* parent = e().create(c.name);
        e().destroy(parent);
        ObjectRef child = c.place(e(), parent, debris)->ref();
        h.frames(1);
        EXPECT_EQ(child.get(), nullptr) << c.name;
    }
}

}  // namespace
