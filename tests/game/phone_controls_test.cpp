// The level's on-screen controls on a phone held sideways (2400 x 1080 on a
// 6-inch screen, 439 pixels an inch): the stick and at most four buttons at a
// time, each at least 9 mm across, none over the timer, the health bar or the
// minimap. Laid out headless at that size, in each form of the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "platform/input/VirtualControls.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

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
}

}  // namespace

TEST(PhoneControls, AStickAndAtMostFourButtonsOfNineMillimetresClearOfTheHud) {
    Harness h(defaultAssetDir(), false, false, 2400, 1080);
    prefs().setInt("CurrentLevel", 2);
    ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
    h.frames(2);
    ASSERT_TRUE(h.tap("/Canvas/InstructionPanel/Box/Continue"));
    h.seconds(0.5);
    EXPECT_EQ(ui::screenSize().x, 2400);
    checkLayout(h, "robot on the ground");
    ASSERT_TRUE(h.tap("/Canvas/Controls/CarButton"));
    h.seconds(1.5);
    ASSERT_TRUE(h.find("/Canvas/Controls/CarControls")->activeInHierarchy());
    checkLayout(h, "car");
}
