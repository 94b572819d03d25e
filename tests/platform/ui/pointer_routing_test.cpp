/*
 * Checks which element a screen position reaches and when a press there becomes a click. Each test
 * builds an inline scene, drives it through taps, separate presses and releases or bare hit tests,
 * and reads the result from listeners, return values and button state. No frame is run, so a
 * change to the scene has to affect routing and looks at once. Positions are pixels with y
 * pointing up, and the default 1280 x 720 screen has its centre at (640, 360).
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/UiScene.h"

namespace mecha {
namespace {

using testing::UiScene;

// A canvas with a button "Play" (centre of the screen), a label inside it, and
// a panel "Cover" drawn after it over the same place, inactive at first.
const char* kMenu = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
     {"name": "Play", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 100]},
        {"type": "Image", "color": [0.2, 0.6, 1, 1]},
        {"type": "Button"}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "开始"}]}]},
     {"name": "Cover", "active": false, "components": [
        {"type": "RectTransform", "sizeDelta": [600, 400]},
        {"type": "Image", "color": [0, 0, 0, 0.5]}]}
   ]}
])";

// The change is applied to a fresh scene just before the tap. The flag is both the result expected
// from ui::tap() and whether the listener runs.
struct TapCase {
    const char* name;
    std::function<void(UiScene&)> change;
    bool clicks;
};

// The tap goes to the topmost element that receives pointers, and a label passes it on to the
// button above it in the tree. In the last case the button's centre moves to x = 640 + 2000 =
// 2640, far beyond the 1280 pixels of the screen.
TEST(PointerRouting, TapReachesOnlyAPressableVisibleButton) {
    const TapCase cases[] = {
        {"plain", [](UiScene&) {}, true},
        {"object inactive", [](UiScene& s) { s.find("/Canvas/Play")->setActive(false); }, false},
        {"canvas inactive", [](UiScene& s) { s.find("/Canvas")->setActive(false); }, false},
        {"button disabled", [](UiScene& s) { s.find("/Canvas/Play")->get<ui::Button>()->setEnabled(false); }, false},
        {"not interactable", [](UiScene& s) { s.find("/Canvas/Play")->get<ui::Button>()->interactable = false; }, false},
        {"covered by a panel", [](UiScene& s) { s.find("/Canvas/Cover")->setActive(true); }, false},
        {"cover ignores pointers",
         [](UiScene& s) {
             // The cover is 600 x 400 and hides the whole 300 x 100 button. It has no button of
             // its own, so while it receives pointers it simply swallows the tap.
             s.find("/Canvas/Cover")->setActive(true);
             s.find("/Canvas/Cover")->get<ui::Image>()->raycastTarget = false;
         },
         true},
        {"nothing receives pointers",
         [](UiScene& s) {
             // Both must be switched off: the label is stretched over the entire button and would
             // be enough on its own, as the next case shows.
             s.find("/Canvas/Play")->get<ui::Image>()->raycastTarget = false;
             s.find("/Canvas/Play/Label")->get<ui::Text>()->raycastTarget = false;
         },
         false},
        {"only the label receives",
         [](UiScene& s) { s.find("/Canvas/Play")->get<ui::Image>()->setEnabled(false); }, true},
        {"pushed off screen",
         [](UiScene& s) { s.find("/Canvas/Play")->get<ui::RectTransform>()->anchoredPosition = {2000, 0}; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s(kMenu);
        int clicks = 0;
        s.find("/Canvas/Play")->get<ui::Button>()->addListener([&] { ++clicks; });
        c.change(s);
        EXPECT_EQ(ui::tap(s.find("/Canvas/Play")), c.clicks);
        // The count also catches a listener that runs twice for one tap, which the return value
        // could not show.
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    }
}

TEST(PointerRouting, TopmostReceivingElementWins) {
    // Two buttons over the same spot: the later sibling is drawn on top, and a
    // canvas with a higher sorting order is above both.
    UiScene s(R"([
      {"name": "Back", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Under", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Over", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
      {"name": "Front", "components": [{"type": "Canvas", "sortingOrder": 9}], "children": [
        {"name": "Popup", "active": false,
         "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}
    ])");
    std::string got;
    // The path is captured by value because the loop variable changes with each pass, while the
    // result is shared by reference.
    for (const char* p : {"/Back/Under", "/Back/Over", "/Front/Popup"})
        s.find(p)->get<ui::Button>()->addListener([&got, p] { got = p; });

    // The result is true although Under itself is not clicked: ui::tap() presses where the given
    // element lies and reports a click by whichever button is on top there.
    EXPECT_TRUE(ui::tap(s.find("/Back/Under")));
    EXPECT_EQ(got, "/Back/Over");
    EXPECT_EQ(ui::selected(), s.find("/Back/Over"));

    // Order 9 beats order 5, so the popup wins over both buttons of the other canvas.
    s.find("/Front/Popup")->setActive(true);
    EXPECT_TRUE(ui::tap(s.find("/Back/Over")));
    EXPECT_EQ(got, "/Front/Popup");
}

TEST(PointerRouting, PressReleasedElsewhereDoesNotClickAndShowsPressedLook) {
    UiScene s(kMenu);
    auto* b = s.find("/Canvas/Play")->get<ui::Button>();
    int clicks = 0;
    b->addListener([&] { ++clicks; });
    ui::pointerDown(0, {640, 360});
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(b->tint(), b->pressedColor);
    // The button spans x 490 to 790 and y 310 to 410, so this release is well outside it. It ends
    // the pressed look without a click.
    ui::pointerUp(0, {50, 50});
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(clicks, 0);
    b->interactable = false;
    EXPECT_EQ(b->tint(), b->disabledColor);
}

TEST(PointerRouting, RotatedElementIsHitInsideItsTurnedRectangle) {
    UiScene s(R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [400, 40], "rotation": 90},
                                        {"type": "Image"}]}]}])");
    SceneObject* bar = s.find("/C/Bar");
    // Turned by 90 degrees, the 400 x 40 bar covers x 620 to 660 and y 160 to 560, so (640, 510)
    // is inside. It needs no button to be found.
    EXPECT_EQ(ui::hitTest({640, 360 + 150}), bar);  // along the turned length
    // The point (790, 360) would lie within the unturned span of x 440 to 840, so a test that
    // ignored rotation would hit the bar here.
    EXPECT_EQ(ui::hitTest({640 + 150, 360}), nullptr);  // where it lay before turning
}

}  // namespace
}  // namespace mecha
