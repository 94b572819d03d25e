// Lifecycle hooks that change the world the runtime is walking: switching their
// own object on or off, adding components, parenting under a dying object.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/scene/Registry.h"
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

// Loads the scene "Next" at once from the hook it is armed for.
struct LoadsNow final : Component {
    enum When { Never, Awake, Enable, Update, Destroy } when = Never;
    void loadIf(When w) {
        if (when == w) engine().loadSceneNow("Next");
    }
    void awake() override { loadIf(Awake); }
    void onEnable() override { loadIf(Enable); }
    void update() override { loadIf(Update); }
    void onDestroy() override { loadIf(Destroy); }
};
struct LoadsNowOnAwake final : Component {
    void awake() override { engine().loadSceneNow("Next"); }
};

// Loading at once frees every object, the ones the walk in progress holds too:
// asked for in the middle of a walk, it stops with the walk's name and the
// deferred form to use.
TEST_F(HookReentryTest, LoadingAtOnceInTheMiddleOfAWalkStopsAndNamesLoadScene) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    registry().add<LoadsNowOnAwake>("LoadsNowOnAwake");
    assets.scene("Next", R"({"objects":[{"name":"N"}]})");
    assets.scene("First", R"({"objects":[{"name":"A","components":[{"type":"LoadsNowOnAwake"}]}]})");
    struct Case { const char* walk; void (*run)(Harness&); };
    const Case cases[] = {
        {"the frame", [](Harness& h) {
             h.engine().create("O")->add<LoadsNow>()->when = LoadsNow::Update;
             h.frames(1);
         }},
        {"awake/onEnable", [](Harness& h) {
             SceneObject* o = h.engine().create("O");
             o->setActive(false);
             o->add<LoadsNow>()->when = LoadsNow::Enable;
             o->setActive(true);
         }},
        {"onDisable/onDestroy of objects being freed", [](Harness& h) {
             SceneObject* o = h.engine().create("O");
             o->add<LoadsNow>()->when = LoadsNow::Destroy;
             h.engine().destroy(o);
             h.frames(1);
         }},
        {"awake/onEnable", [](Harness& h) { h.load("First"); }},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.run(h), std::string("loadSceneNow\\(\"Next\"\\) was called during ") + c.walk +
                                   "; call loadScene\\(\"Next\"\\), which loads at the end of the frame")
            << c.walk;
}

TEST_F(HookReentryTest, LoadingAtOnceBetweenFramesAndDeferredFromAHookBothLoad) {
    assets.scene("Next", R"({"objects":[{"name":"N"}]})");
    assets.scene("Other", R"({"objects":[{"name":"M"}]})");
    ASSERT_TRUE(e().loadSceneNow("Other"));
    EXPECT_NE(e().find("M"), nullptr);
    struct Defers final : Component {
        void update() override { engine().loadScene("Next"); }
    };
    e().create("O")->add<Defers>();
    h.frames(1);
    EXPECT_EQ(e().sceneName(), "Next");
    EXPECT_NE(e().find("N"), nullptr);
}

}  // namespace
