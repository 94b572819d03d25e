// The level's on-screen controls on a phone held sideways (2400 x 1080 on a
// 6-inch screen, 439 pixels an inch): the stick and at most four buttons at a
// time, each at least 9 mm across, none over the timer, the health bar or the
// minimap. Laid out headless at that size, in every state of the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

constexpr float kPixelsPerMm = 2631.8f / (6 * 25.4f);  // the diagonal's pixels over its millimetres

struct Box {
    Vec2 lo, hi;
    bool overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

Box boundsOf(const SceneObject& o) {
    ui::ElementRect r;
    Box b;
    if (ui::computeRect(o, r)) r.screenBounds(b.lo, b.hi);
    return b;
}

// The controls a thumb can see and press now: shown, with an image drawn, and pressable.
void visibleControls(SceneObject* o, std::vector<SceneObject*>& out) {
    if (!o->activeInHierarchy()) return;
    auto* img = o->get<ui::Image>();
    bool drawn = img && img->enabled() && img->color.a > 0.05f;
    if (drawn && (o->get<ui::Button>() || o->get<VirtualButton>() || o->get<VirtualJoystick>())) out.push_back(o);
    for (SceneObject* c : o->children()) visibleControls(c, out);
}

void checkLayout(Harness& h, const char* form) {
    std::vector<SceneObject*> shown;
    visibleControls(h.find("/Canvas/Controls"), shown);
    int buttons = 0, sticks = 0;
    std::vector<Box> keepClear;
    for (const char* p : {"/Canvas/HUD/TimerPanel", "/Canvas/HUD/Status", "/Canvas/HUD/MiniMap"}) {
        SceneObject* o = h.find(p);
        ASSERT_NE(o, nullptr) << p;
        if (o->activeInHierarchy()) keepClear.push_back(boundsOf(*o));
    }
    for (SceneObject* o : shown) {
        (o->get<VirtualJoystick>() ? sticks : buttons)++;
        Box b = boundsOf(*o);
        float mm = std::min(b.hi.x - b.lo.x, b.hi.y - b.lo.y) / kPixelsPerMm;
        EXPECT_GE(mm, 9.0f) << form << ": " << o->path();
        for (const Box& k : keepClear) EXPECT_FALSE(b.overlaps(k)) << form << ": " << o->path() << " covers the HUD";
    }
    EXPECT_LE(sticks, 1) << form;
    EXPECT_LE(buttons, 4) << form;
    EXPECT_GE(buttons, 2) << form << ": the controls are there";
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(boundsOf(*shown[i]).overlaps(boundsOf(*shown[j])))
                << form << ": " << shown[i]->path() << " and " << shown[j]->path() << " on one spot";
}

bool drawn(Harness& h, const char* path) {
    SceneObject* o = h.find(path);
    auto* img = o ? o->get<ui::Image>() : nullptr;
    return o && o->activeInHierarchy() && img && img->enabled();
}

using paths::MainScene::kCarButton;
using paths::MainScene::kPickButton;

}  // namespace

// Every state a player meets, in one run of level 2 (its power is there from
// the start): on foot, by a parked car (the pick-up takes the strike's spot,
// the to-car button keeps its own), in the air with the fly button offered,
// flying, paused, holding a car (the throw takes the strike's spot), in the car.
TEST(PhoneControls, AStickAndAtMostFourButtonsOfNineMillimetresClearOfTheHud) {
    Harness h(defaultAssetDir(), false, false, 2400, 1080);
    prefs().setInt("CurrentLevel", 2);
    ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
    h.frames(2);
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
    h.seconds(1.0);
    EXPECT_EQ(ui::screenSize().x, 2400);
    checkLayout(h, "robot on the ground");
    EXPECT_TRUE(drawn(h, kCarButton));

    SceneObject* hero = h.engine().findWithTag("Player");
    SceneObject* car = h.find("/Levels/Level2/PickCar1");
    const Vec3 start = hero->position();
    hero->setPosition(car->position() + car->forward() * 3.4f + Vec3{0, 0.05f, 0});
    h.seconds(0.3);
    ASSERT_TRUE(h.find(kPickButton)->activeInHierarchy()) << "in the car's zone";
    EXPECT_TRUE(drawn(h, kCarButton)) << "the fold keeps its spot by a parked car";
    EXPECT_FALSE(drawn(h, paths::MainScene::kAttackButton)) << "the lift has the strike's spot";
    checkLayout(h, "robot by a parked car");

    h.press(Key::Space);
    h.seconds(0.3);
    ASSERT_TRUE(drawn(h, paths::MainScene::kFlyToggle));
    checkLayout(h, "in the air, the fly button offered");
    h.press(Key::X);
    h.seconds(0.3);
    ASSERT_TRUE(drawn(h, paths::MainScene::kFlyUp));
    EXPECT_FALSE(drawn(h, kPickButton)) << "no lift off the ground";
    checkLayout(h, "flying");
    h.press(Key::X);  // the flight ends; back down, away from the car
    h.seconds(1.5);
    hero->setPosition(start);
    h.seconds(0.3);
    EXPECT_FALSE(h.find(kPickButton)->activeInHierarchy());
    EXPECT_TRUE(drawn(h, kCarButton)) << "back on its spot";

    ASSERT_TRUE(h.tap(paths::MainScene::kPauseButton));
    h.realSeconds(0.2);
    checkLayout(h, "paused");
    ASSERT_TRUE(h.tap(paths::MainScene::kResume));
    h.seconds(0.2);

    // Holding a car over its head, the strike's spot offers the throw, and no fold.
    hero->setPosition(car->position() + car->forward() * 3.4f + Vec3{0, 0.05f, 0});
    h.seconds(0.3);
    ASSERT_TRUE(h.tap(kPickButton));
    h.seconds(1.4);
    EXPECT_TRUE(drawn(h, paths::MainScene::kThrowButton));
    EXPECT_FALSE(drawn(h, kCarButton));
    checkLayout(h, "holding a car");
    h.seconds(1.2);  // thrown
    hero->setPosition(start);
    h.seconds(0.3);

    ASSERT_TRUE(h.tap(kCarButton));
    h.seconds(1.5);
    ASSERT_TRUE(h.find("/Canvas/Controls/CarControls")->activeInHierarchy());
    checkLayout(h, "car");
}
