// The lists the engine keeps as objects change (components by class, the
// interface's root canvases) against a full walk of the hierarchy, after each
// change that breaks such lists: an object destroyed in the middle of a frame,
// one moved from canvas to canvas, switched off and on, components added while
// the frame runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "app/GameComponents.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Widgets.h"

using namespace mecha;

namespace {

class ListedMarker : public Component {};
class RedMarker final : public ListedMarker {};
class BlueMarker final : public ListedMarker {};

// Runs its action in its update: changes made while the frame walks the world.
class Mid final : public Component {
public:
    std::function<void()> action;
    void update() override {
        if (action) std::exchange(action, nullptr)();
    }
};

// --- what the lists must equal: a walk of every object, as the frame once did

template <class T> T* walkFindObjectOfType(const Engine& e) {
    for (SceneObject* o : e.liveObjects())
        if (o->activeInHierarchy() && !o->destroying())
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled()) return t;
    return nullptr;
}

template <class T> std::set<T*> walkAllOfType(const Engine& e) {
    std::set<T*> out;
    for (SceneObject* o : e.liveObjects())
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.insert(t);
    return out;
}

std::vector<ui::Canvas*> walkRootCanvases(const Engine& e) {
    std::vector<ui::Canvas*> out;
    auto walk = [&](auto& self, SceneObject* o, bool insideCanvas) -> void {
        if (!o->activeInHierarchy() || o->destroying()) return;
        bool hasCanvas = false;
        for (auto& c : o->components())
            if (auto* canvas = dynamic_cast<ui::Canvas*>(c.get())) {
                hasCanvas = true;
                if (!insideCanvas && canvas->enabled()) out.push_back(canvas);
            }
        for (SceneObject* k : o->children()) self(self, k, insideCanvas || hasCanvas);
    };
    for (SceneObject* o : e.liveObjects())
        if (!o->parent()) walk(walk, o, false);
    std::stable_sort(out.begin(), out.end(),
                     [](ui::Canvas* a, ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void expectListsMatchWalk(const Engine& e, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(e.findObjectOfType<ListedMarker>(), walkFindObjectOfType<ListedMarker>(e));
    EXPECT_EQ(e.findObjectOfType<RedMarker>(), walkFindObjectOfType<RedMarker>(e));
    EXPECT_EQ(e.findObjectOfType<ui::Canvas>(), walkFindObjectOfType<ui::Canvas>(e));
    auto all = e.allOfType<ListedMarker>();
    EXPECT_EQ(std::set<ListedMarker*>(all.begin(), all.end()), walkAllOfType<ListedMarker>(e));
    EXPECT_EQ(all.size(), walkAllOfType<ListedMarker>(e).size()) << "a component listed twice";
    EXPECT_EQ(ui::rootCanvases(), walkRootCanvases(e));
}

struct TypeLists : ::testing::Test {
    std::unique_ptr<Engine> engine;
    SceneObject *hud = nullptr, *panel = nullptr, *popup = nullptr, *world = nullptr, *sign = nullptr;
    Mid* mid = nullptr;

    // /Hud (canvas 0) > Panel (canvas, nested) ; /Popup (canvas -1) ;
    // /World > Sign (canvas 2) ; markers of both colours scattered, a red one
    // added to an early object last.
    void SetUp() override {
        registerAllComponents();
        engine = std::make_unique<Engine>("/nonexistent");
        Engine& e = *engine;
        hud = e.create("Hud");
        addComponent<ui::Canvas>(hud, "Canvas");
        panel = e.create("Panel", hud);
        addComponent<ui::Canvas>(panel, "Canvas");
        panel->add<BlueMarker>();
        popup = e.create("Popup");
        addComponent<ui::Canvas>(popup, "Canvas")->sortingOrder = -1;
        popup->add<BlueMarker>();
        world = e.create("World");
        sign = e.create("Sign", world);
        addComponent<ui::Canvas>(sign, "Canvas")->sortingOrder = 2;
        sign->add<RedMarker>();
        mid = e.create("Mid")->add<Mid>();
        hud->add<RedMarker>();  // attached last, on the first object: found first
        e.frame(1.0f / 60);
    }
};

TEST_F(TypeLists, MatchAWalkAfterEachChange) {
    Engine& e = *engine;
    expectListsMatchWalk(e, "as built");
    ASSERT_EQ(e.findObjectOfType<ListedMarker>(), hud->get<RedMarker>());
    ASSERT_EQ(ui::rootCanvases().size(), 3u);

    // Destroyed in the middle of a frame: skipped at once, gone after the frame.
    mid->action = [&] {
        e.destroy(hud);
        expectListsMatchWalk(e, "destroyed, in the frame");
    };
    e.frame(1.0f / 60);
    expectListsMatchWalk(e, "destroyed, after the frame");
    EXPECT_EQ(e.findObjectOfType<ListedMarker>(), popup->get<BlueMarker>());

    // Moved across canvases: under another canvas it is no longer a root; moved
    // to the top it is one again, ordered by its place in the object list.
    SceneObject* card = e.create("Card", popup);
    addComponent<ui::Canvas>(card, "Canvas");
    card->add<RedMarker>();
    expectListsMatchWalk(e, "nested card");
    card->setParent(world);
    expectListsMatchWalk(e, "card moved under a plain object");
    card->setParent(sign);
    expectListsMatchWalk(e, "card moved into another canvas");
    sign->setParent(nullptr);
    expectListsMatchWalk(e, "sign moved to the top");
    card->setParent(nullptr);
    expectListsMatchWalk(e, "card moved to the top");

    // Switched off and on, object and component.
    popup->setActive(false);
    expectListsMatchWalk(e, "popup inactive");
    popup->get<ui::Canvas>()->setEnabled(false);
    popup->setActive(true);
    expectListsMatchWalk(e, "popup active, its canvas disabled");
    sign->get<RedMarker>()->setEnabled(false);
    expectListsMatchWalk(e, "a marker disabled");
    popup->get<ui::Canvas>()->setEnabled(true);
    sign->get<RedMarker>()->setEnabled(true);
    world->setActive(false);
    expectListsMatchWalk(e, "world inactive");
    world->setActive(true);
    expectListsMatchWalk(e, "world active again");

    // Added while the frame runs, and destroyed again in the same frame.
    mid->action = [&] {
        SceneObject* late = e.create("Late");
        addComponent<ui::Canvas>(late, "Canvas")->sortingOrder = -1;
        late->add<BlueMarker>();
        popup->add<RedMarker>();
        expectListsMatchWalk(e, "added in the frame");
        SceneObject* brief = e.create("Brief", late);
        brief->add<RedMarker>();
        e.destroy(brief);
        expectListsMatchWalk(e, "added and destroyed in the frame");
    };
    e.frame(1.0f / 60);
    expectListsMatchWalk(e, "after the frame that added");

    // A component attached to an object already marked goes with it.
    SceneObject* doomed = e.create("Doomed");
    e.destroy(doomed);
    doomed->add<RedMarker>();
    e.frame(1.0f / 60);
    expectListsMatchWalk(e, "attached after the mark");

    // Everything gone at once, as a scene load does.
    for (SceneObject* r : e.roots()) e.destroy(r);
    e.frame(1.0f / 60);
    expectListsMatchWalk(e, "all destroyed");
    EXPECT_TRUE(e.allOfType<ListedMarker>().empty());
}

TEST(TypeCheck, AnswersAsTheLanguageDoesForClassesAndMixins) {
    registerAllComponents();
    Engine e("/nonexistent");
    SceneObject* o = e.create("O");
    auto* text = addComponent<ui::Text>(o, "Text");
    auto* button = addComponent<ui::Button>(o, "Button");
    auto* red = o->add<RedMarker>();
    for (int pass = 0; pass < 2; ++pass) {  // the first asks, the second reads the table
        EXPECT_EQ(componentAs<ui::Graphic>(text), text);
        EXPECT_EQ(componentAs<ui::Graphic>(button), nullptr);
        EXPECT_EQ(componentAs<ui::PointerHandler>(button), dynamic_cast<ui::PointerHandler*>(button));
        EXPECT_EQ(componentAs<ui::PointerHandler>(text), nullptr);
        EXPECT_EQ(componentAs<ListedMarker>(red), red);
        EXPECT_EQ(componentAs<BlueMarker>(red), nullptr);
        EXPECT_EQ(o->get<ListedMarker>(), red);
        EXPECT_EQ(o->getAll<Component>().size(), 3u);
    }
}

}  // namespace
