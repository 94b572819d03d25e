// The runtime's contracts: frame order, lifecycle, lookups, destroy, keep-alive,
// scene loading.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Widgets.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// The test components, subsystem and sequence below append to this one log, so an entry's place in
// it is the order in which the engine made the calls. It is shared by the whole test program:
// SetUp empties it, and a test clears it again just before the stretch it wants to compare.
std::vector<std::string> g_trace;

class Recorder final : public Component {
public:
    // Read at the moment of each callback, so calls made before a test changes it are logged under
    // "r".
    std::string label = "r";
    void awake() override { g_trace.push_back(label + ".awake"); }
    void onEnable() override { g_trace.push_back(label + ".onEnable"); }
    void start() override { g_trace.push_back(label + ".start"); }
    void update() override { g_trace.push_back(label + ".update"); }
    void lateUpdate() override { g_trace.push_back(label + ".lateUpdate"); }
    void fixedUpdate() override { g_trace.push_back(label + ".fixedUpdate"); }
    void onDisable() override { g_trace.push_back(label + ".onDisable"); }
    void onDestroy() override { g_trace.push_back(label + ".onDestroy"); }
    // Makes label settable from scene and template JSON, which the loading and override tests
    // below depend on.
    static void describe(Fields<Recorder>& f) { f.field("label", &Recorder::label); }
};

class RecordingSubsystem final : public Subsystem {
public:
    void deliver() override { g_trace.push_back("deliver"); }
    void physicsStep(float) override { g_trace.push_back("physicsStep"); }
    void render() override { g_trace.push_back("render"); }
};

// Waits before it logs, so the first "sequence" entry comes in the frame after the one that ran
// start.
class SequenceProbe final : public Component {
public:
    void start() override {
        // The lambda captures nothing and is called on the spot. The lambda object is gone when
        // this statement ends while the coroutine lives on, so a capture would dangle.
        startSequence([]() -> Sequence {
            for (;;) {
                co_await nextFrame();
                g_trace.push_back("sequence");
            }
        }());
    }
};

// The harness is declared after the assets and so is destroyed before them; the directory object
// outlives the engine that was given its path.
struct RuntimeTest : ::testing::Test {
    test::TempAssets assets;
    std::unique_ptr<Harness> h;
    void SetUp() override {
        // Runs again for every test. Registering the same class under the same name a second time
        // is allowed and gives back the same type.
        registry().add<Recorder>("Recorder");
        registry().add<SequenceProbe>("SequenceProbe");
        g_trace.clear();
        h = std::make_unique<Harness>(assets.dir());
    }
    Engine& e() { return h->engine(); }
};

TEST_F(RuntimeTest, FrameRunsItsStepsInOrder) {
    RecordingSubsystem sub;
    e().addSubsystem(&sub);
    SceneObject* o = e().create("A");
    o->add<Recorder>()->label = "a";
    o->add<SequenceProbe>();
    // Both calls happen inside add, before it returns, which is why they carry the default label
    // and not "a".
    EXPECT_EQ(g_trace, (std::vector<std::string>{"r.awake", "r.onEnable"}));  // label is set after add
    g_trace.clear();
    e().frame(0.016f);  // no physics step yet: 0.016 < 0.02
    // The time left from the first frame counts: 0.016 + 0.016 = 0.032 holds one step of 0.02 and
    // leaves 0.012.
    e().frame(0.016f);  // one step
    // start comes once, ahead of the first update. Fixed steps run before update, with the
    // components' fixedUpdate ahead of the subsystem's physicsStep, and sequences resume between
    // update and lateUpdate.
    std::vector<std::string> want = {
        // frame 1
        "deliver", "a.start", "a.update", "a.lateUpdate", "render",
        // frame 2
        "deliver", "a.fixedUpdate", "physicsStep", "a.update", "sequence", "a.lateUpdate", "render"};
    EXPECT_EQ(g_trace, want);
    // The subsystem lives on this function's stack and the engine lives until the fixture is
    // destroyed, so it has to be taken out before the test returns.
    e().removeSubsystem(&sub);
}

TEST_F(RuntimeTest, LifecycleFollowsActivationAndDestroy) {
    SceneObject* parent = e().create("P");
    SceneObject* child = e().create("C", parent);
    parent->setActive(false);
    child->add<Recorder>()->label = "c";  // inactive: awake waits for activation
    EXPECT_TRUE(g_trace.empty());
    parent->setActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.awake", "c.onEnable"}));
    g_trace.clear();
    e().frame(0.01f);
    // Switching the parent off and on reaches the child as onDisable and onEnable only; awake and
    // start are not repeated.
    parent->setActive(false);
    parent->setActive(true);
    e().destroy(parent);
    EXPECT_TRUE(child->ref()) << "freed only at the end of the frame";
    ObjectRef ref = child->ref();
    e().frame(0.01f);
    EXPECT_FALSE(ref) << "a weak reference reads empty once its object is gone";
    // There is a single c.update: the frame that follows destroy no longer updates the object, it
    // only finishes its teardown.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.start", "c.update", "c.lateUpdate", "c.onDisable",
                                                 "c.onEnable", "c.onDisable", "c.onDestroy"}));
}

TEST_F(RuntimeTest, LookupsSeeActiveObjectsOnly) {
    SceneObject* a = e().create("Alpha");
    SceneObject* b = e().create("Beta", a);
    b->setTag("Player");
    SceneObject* c = e().create("Gamma");
    c->setTag("Player");
    c->add<Recorder>();
    EXPECT_EQ(e().findAllWithTag("Player").size(), 2u);
    // Beta's own flag is untouched; it drops out of the lookups because its parent is inactive,
    // which leaves Gamma as the only match for the tag.
    a->setActive(false);
    EXPECT_EQ(e().findWithTag("Player"), c);
    EXPECT_EQ(e().find("Beta"), nullptr);
    EXPECT_EQ(e().findPath("/Alpha/Beta"), b) << "paths see inactive objects";
    EXPECT_EQ(a->findChild("Beta"), b);
    EXPECT_EQ(a->child(size_t(0)), b);
    EXPECT_NE(e().findObjectOfType<Recorder>(), nullptr);
    // Unlike the memory, which lasts until the frame ends, visibility to lookups goes at once. No
    // frame runs between this call and the checks.
    e().destroy(c);
    EXPECT_EQ(e().findWithTag("Player"), nullptr) << "an object marked for removal is not found";
    EXPECT_EQ(e().findObjectOfType<Recorder>(), nullptr);
}

TEST_F(RuntimeTest, TransformsComposeThroughParents) {
    SceneObject* p = e().create("P");
    SceneObject* c = e().create("C", p);
    p->setLocalPosition({10, 0, 0});
    // A quarter turn about y carries +z onto +x, so the child's (0, 0, 1) becomes (1, 0, 0) and
    // its world x is 10 + 1 = 11.
    p->setLocalRotation(Quat::euler(0, 90, 0));
    c->setLocalPosition({0, 0, 1});  // one metre ahead of the parent
    Vec3 w = c->position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    Vec3 f = p->forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // With no parent left, local and world position are the same, so the local x must take over
    // the world value 11.
    c->setParent(nullptr);  // keeps the world pose
    EXPECT_NEAR(c->localPosition().x, 11, 1e-5);
    // Checks that angles survive the trip into a quaternion and back. From here on the name e is
    // this vector and hides the fixture's e().
    Vec3 e = Quat::euler(10, 20, 30).eulerDegrees();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

// World transforms are cached once read; every change that moves an object in
// the world (its own local values, an ancestor's, a new parent) must reach the
// whole subtree, however deep, and leave unrelated branches alone.
TEST_F(RuntimeTest, CachedWorldTransformsFollowEveryChangeAboveThem) {
    SceneObject* root = e().create("Root");
    SceneObject* at = root;
    // Builds a chain L0 to L5, each one unit above its parent, so the leaf stands at y = 6.
    for (int i = 0; i < 6; ++i) {
        at = e().create("L" + std::to_string(i), at);
        at->setLocalPosition({0, 1, 0});
    }
    SceneObject* leaf = at;
    // Hangs from L0, above the part of the chain changed later, so it shows whether a change leaks
    // into a neighbouring branch.
    SceneObject* sibling = e().create("Sibling", root->child(size_t(0)));
    sibling->setLocalPosition({5, 0, 0});
    EXPECT_NEAR(leaf->position().y, 6, 1e-5);  // read once: cached from here on
    EXPECT_NEAR(sibling->position().x, 5, 1e-5);

    root->setLocalPosition({100, 0, 0});
    EXPECT_NEAR(leaf->position().x, 100, 1e-4) << "a move of the top reaches the deepest child";
    // The leaf's offset (0, 6, 0) turns into (-6, 0, 0), so x = 100 - 6 = 94.
    root->setLocalRotation(Quat::euler(0, 0, 90));  // y up becomes -x
    EXPECT_NEAR(leaf->position().x, 94, 1e-4);
    EXPECT_NEAR(leaf->position().y, 0, 1e-4);
    // The offset doubles from 6 to 12, so x = 100 - 12 = 88.
    root->setLocalScale({2, 2, 2});
    EXPECT_NEAR(leaf->position().x, 88, 1e-4);
    EXPECT_NEAR(leaf->lossyScale().x, 2, 1e-6);

    SceneObject* middle = root->findChild("L0/L1/L2");
    // L2 loses its own unit, leaving five in the chain: x = 100 - 2 * 5 = 90. The sibling keeps
    // its place, its local x of 5 scaled to 10 and turned onto y.
    middle->setLocalPosition({0, 0, 0});  // a change halfway down moves only what hangs below it
    EXPECT_NEAR(leaf->position().x, 90, 1e-4);
    EXPECT_NEAR(sibling->position().y, 10, 1e-4);

    SceneObject* elsewhere = e().create("Elsewhere");
    elsewhere->setLocalPosition({0, 0, -50});
    // The old root's turn and scale no longer apply. L3, L4 and L5 still add one unit each, giving
    // y = 3, and z comes from the new parent.
    middle->setParent(elsewhere, false);  // keeps the local pose: the world one follows the new parent
    EXPECT_NEAR(leaf->position().z, -50, 1e-4);
    EXPECT_NEAR(leaf->position().y, 3, 1e-4);
    EXPECT_NEAR(leaf->position().x, 0, 1e-4);
    // Sets a world position through several parents, so the local value has to be worked out
    // backwards and the cached one replaced.
    leaf->setPosition({1, 2, 3});
    Vec3 p = leaf->position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
}

TEST_F(RuntimeTest, PhysicsStepsFollowGameTimeAndTheFrameCap) {
    class Counter final : public Component {
    public:
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    auto* c = e().create("C")->add<Counter>();
    // One second holds 1 / 0.02 = 50 steps; the tolerance of one covers a step that falls just
    // beyond either end.
    h->seconds(1.0);
    EXPECT_NEAR(c->steps, 50, 1);
    c->steps = 0;
    // Of the five seconds only 0.1 reaches the game, which is 0.1 / 0.02 = 5 steps and not 250.
    e().frame(5.0f);  // a stalled frame is cut to 0.1 s
    EXPECT_EQ(c->steps, 5);
    c->steps = 0;
    e().setTimeScale(0.00001f);
    // Ten real seconds at this scale are 0.0001 s of game time, far short of one step.
    h->realSeconds(10);
    EXPECT_EQ(c->steps, 0);
}

TEST_F(RuntimeTest, SceneLoadReplacesAllButKeptAliveObjects) {
    assets.scene("One", R"({"objects":[{"name":"A","components":[{"type":"Recorder","label":"a"}]},
                                      {"name":"Keep","tag":"Music"}]})");
    assets.scene("Two", R"({"objects":[{"name":"B"}]})");
    // The order in this list gives the build indices: Two is 0 and One is 1, which is what
    // loadScene(1) relies on below.
    assets.write("scenes/build.json", R"({"scenes":["Two","One"]})");
    // Emptied first so that the old engine is gone before the new one is built; assigning directly
    // would have both alive for a moment.
    h.reset();  // a new run, to read the new build list
    h = std::make_unique<Harness>(assets.dir());
    ASSERT_TRUE(h->load("One"));
    e().dontDestroyOnLoad(e().findPath("/Keep"));
    e().loadScene("Two");
    EXPECT_NE(e().findPath("/A"), nullptr) << "the load waits for the end of the frame";
    g_trace.clear();
    h->frames(1);
    EXPECT_EQ(e().sceneName(), "Two");
    EXPECT_EQ(e().findPath("/A"), nullptr);
    EXPECT_NE(e().findPath("/Keep"), nullptr);
    EXPECT_NE(e().findPath("/B"), nullptr);
    // B carries no Recorder, so the teardown of the old scene leaves the last entry.
    EXPECT_EQ(g_trace.back(), "a.onDestroy");
    e().loadScene(1);
    h->frames(1);
    EXPECT_EQ(e().sceneName(), "One");
    EXPECT_EQ(e().sceneBuildIndex(), 1);
}

TEST_F(RuntimeTest, TemplatesAreCopiedWithOverridesAndOwnReferences) {
    assets.prefab("Icon", R"({"name":"Icon","components":[{"type":"Recorder","label":"icon"}],
        "children":[{"name":"Label","components":[{"type":"Text","text":"?"}]}]})");
    assets.prefab("Holder", R"({"name":"Holder","components":[{"type":"Button","onClick":[]}],
        "children":[{"name":"Target"}]})");
    // The keys of "set" are paths below the template's root, with "" for the root itself, then a
    // component type, then its fields. Icon4 sets nothing and must keep the template's values.
    assets.scene("S", R"({"objects":[
        {"name":"Row","children":[
            {"template":"Icon","name":"Icon3","position":[3,0,0],
             "set":{"":{"Recorder":{"label":"three"}},"Label":{"Text":{"text":"3"}}}},
            {"template":"Icon","name":"Icon4"}]}]})");
    ASSERT_TRUE(h->load("S")) << e().fatalError();
    EXPECT_EQ(h->text("/Row/Icon3/Label"), "3");
    EXPECT_EQ(h->text("/Row/Icon4/Label"), "?");
    EXPECT_EQ(e().findPath("/Row/Icon3")->get<Recorder>()->label, "three");
    EXPECT_FLOAT_EQ(e().findPath("/Row/Icon3")->localPosition().x, 3);

    Template t = loadTemplate(assets.dir(), "Icon");
    SceneObject* copy = e().instantiate(t, {1, 2, 3}, Quat::euler(0, 90, 0), e().findPath("/Row"));
    EXPECT_EQ(copy->parent(), e().findPath("/Row"));
    EXPECT_NEAR(copy->position().y, 2, 1e-5);
    // The copy shows the template's own "?", so the override made for Icon3 did not write through
    // to the template.
    EXPECT_EQ(copy->findChild("Label")->get<ui::Text>()->text, "?");
}

TEST_F(RuntimeTest, DelayedDestroyAndInvokesRunOnGameTime) {
    SceneObject* o = e().create("O");
    auto* r = o->add<Recorder>();
    int once = 0, repeated = 0;
    r->invoke([&] { ++once; }, 0.5f);
    // Due at 0, 0.25, 0.5, 0.75 and 1.0 s, five calls within the 1.05 s run below; the check asks
    // for four to allow for frame rounding.
    r->invokeRepeating([&] { ++repeated; }, 0.0f, 0.25f);
    e().destroy(e().create("Later"), 1.0f);
    h->seconds(0.45);
    EXPECT_EQ(once, 0);
    EXPECT_NE(e().findPath("/Later"), nullptr);
    h->seconds(0.6);
    EXPECT_EQ(once, 1);
    EXPECT_GE(repeated, 4);
    EXPECT_EQ(e().findPath("/Later"), nullptr);
    e().destroy(o);
    h->frames(1);
    // Counted only after the frame that completes the destroy, so a call made during that frame
    // would not be mistaken for one after the object's end.
    int before = repeated;
    h->seconds(1);
    EXPECT_EQ(repeated, before) << "invokes end with their object";
}

}  // namespace

namespace {

// Teardown filters each shared list once (tags, a surviving parent's children,
// timers, sequences): what dies is gone from all of them, what lives stays.
TEST_F(RuntimeTest, MassDestroyLeavesEveryListExact) {
    SceneObject* keep = e().create("Keep");
    std::vector<SceneObject*> kids;
    int invoked = 0, resumed = 0;
    for (int i = 0; i < 300; ++i) {
        SceneObject* k = e().create("K" + std::to_string(i), keep);
        k->setTag(i % 2 ? "Odd" : "Even");
        auto* r = k->add<Recorder>();
        r->invokeRepeating([&] { ++invoked; }, 0.0f, 0.1f);
        // The counter is passed as an argument because a coroutine keeps copies of its parameters,
        // while a captured pointer would be lost with the lambda.
        r->startSequence([](int* n) -> Sequence {
            for (;;) {
                co_await nextFrame();
                ++*n;
            }
        }(&resumed));
        kids.push_back(k);
    }
    h->frames(2);
    // Takes 100 of the 300. Multiples of three alternate between even and odd, so each tag loses
    // 50 of its 150 and keeps 100.
    for (int i = 0; i < 300; i += 3) e().destroy(kids[size_t(i)]);  // every third, of both tags
    h->frames(1);
    ASSERT_EQ(keep->children().size(), 200u);
    // The number after the "K" is the creation index, so a multiple of three here would be a child
    // that should have died.
    for (SceneObject* k : keep->children()) EXPECT_NE(std::stoi(k->name().substr(1)) % 3, 0) << k->name();
    EXPECT_EQ(e().findAllWithTag("Even").size(), 100u);
    EXPECT_EQ(e().findAllWithTag("Odd").size(), 100u);
    invoked = resumed = 0;
    h->frames(12);  // 0.2 s: two invokes each
    // Exact on purpose: each survivor resumes once per frame, so a sequence dropped, doubled or
    // left behind by the teardown changes the sum.
    EXPECT_EQ(resumed, 200 * 12);
    EXPECT_GE(invoked, 200 * 2);
    // A timer may be nearly due when counting starts, so 0.2 s can hold a third call.
    EXPECT_LE(invoked, 200 * 3);
}

}  // namespace
