#include <gtest/gtest.h>

#include <map>

#include "platform/character/Controls.h"
#include "platform/input/Input.h"
#include "platform/input/PadNavigator.h"
#include "platform/input/SdlInput.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/UiScene.h"

namespace mecha {
namespace {

using testing::UiScene;

struct PadTest : ::testing::Test {
    void SetUp() override { input().reset(); }
    void TearDown() override { input().reset(); }
    // A press and a release of `b` on pad 1, a frame of the scene after each.
    static void tap(UiScene& s, PadButton b) {
        Input& in = input();
        in.push(InputEvent::padDown(1, b));
        in.deliver();
        s.frame();
        in.push(InputEvent::padUp(1, b));
        in.deliver();
        s.frame();
    }
};

TEST_F(PadTest, PadsDriveTheNamedInputsAndForgetWhatAnUnpluggedPadHeld) {
    Input& in = input();
    // Two pads at once: their presses count together.
    in.push(InputEvent::padDown(3, PadButton::A));
    in.push(InputEvent::padAxisMove(7, PadAxis::LeftX, 0.6f));
    in.push(InputEvent::padAxisMove(7, PadAxis::RightX, 1.0f));
    in.deliver();
    EXPECT_EQ(in.padCount(), 2);
    EXPECT_TRUE(in.buttonDown("Jump"));
    EXPECT_NEAR(in.axis("Horizontal"), 0.5f, 1e-5);  // (0.6 - dead zone 0.2) / 0.8
    EXPECT_NEAR(in.axis("LookX"), kPadLookPixels, 1e-5);
    in.deliver();
    EXPECT_FALSE(in.buttonDown("Jump"));
    EXPECT_TRUE(in.button("Jump"));

    // Pulled out while A is held: nothing stays pressed.
    in.push(InputEvent::padRemoved(3));
    in.deliver();
    EXPECT_FALSE(in.button("Jump"));
    EXPECT_EQ(in.padCount(), 1);
}

TEST_F(PadTest, ThePadIsInUseFromItsLatestPressUntilAFingerOrTheMouse) {
    UiScene s(R"([{"name": "C", "components": [{"type": "Canvas"}]}])");  // pointers go to an interface
    Input& in = input();
    EXPECT_FALSE(in.padInUse());
    in.push(InputEvent::padAxisMove(1, PadAxis::LeftX, 0.3f));  // a stick resting off centre
    in.deliver();
    EXPECT_FALSE(in.padInUse());
    in.push(InputEvent::padAxisMove(1, PadAxis::LeftY, -0.8f));
    in.deliver();
    EXPECT_TRUE(in.padInUse());
    in.push(InputEvent::pointerDown(0, {10, 10}));
    in.push(InputEvent::pointerUp(0, {10, 10}));  // a click within one frame counts too
    in.deliver();
    EXPECT_FALSE(in.padInUse());
    in.push(InputEvent::padDown(1, PadButton::B));
    in.deliver();
    in.deliver();
    EXPECT_TRUE(in.padInUse()) << "it lasts until another device is used";
}

TEST_F(PadTest, SticksHaveARoundDeadZoneAndTriggersPressPastHalfWay) {
    Input& in = input();
    struct Case {
        float x, y, wantX, wantY;
    } cases[] = {
        {0.15f, 0.1f, 0, 0},          // inside the dead zone (length 0.18)
        {0, -1, 0, -1},               // full tilt down
        {0.6f, 0.8f, 0.6f, 0.8f},     // full tilt on a diagonal keeps its direction
        {0, 0.6f, 0, 0.5f},           // the rest of the travel stretched to [0, 1]
    };
    for (const Case& c : cases) {
        in.push(InputEvent::padAxisMove(1, PadAxis::LeftX, c.x));
        in.push(InputEvent::padAxisMove(1, PadAxis::LeftY, c.y));
        in.deliver();
        EXPECT_NEAR(in.axis("Horizontal"), c.wantX, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(in.axis("Vertical"), c.wantY, 1e-4) << c.x << "," << c.y;
    }
    // The right trigger is the car's accelerator: down past 0.5, up below 0.3.
    float pulls[] = {0.4f, 0.6f, 0.4f, 0.2f};
    bool held[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        in.push(InputEvent::padAxisMove(1, PadAxis::RightTrigger, pulls[i]));
        in.deliver();
        EXPECT_EQ(in.button("Accelerate"), held[i]) << pulls[i];
    }
}

TEST_F(PadTest, FlightBindingsReadThePadButtonTheyName) {
    Input& in = input();
    InputBinding fly{"X", "X", "Fly"};
    InputBinding up{"Space", "A", "FlyUp"};
    in.push(InputEvent::padDown(1, PadButton::X));
    in.deliver();
    EXPECT_TRUE(fly.pressed());
    EXPECT_FALSE(up.held());
    in.push(InputEvent::padDown(1, PadButton::A));
    in.deliver();
    EXPECT_FALSE(fly.pressed());
    EXPECT_TRUE(fly.held());
    EXPECT_TRUE(up.pressed());
}

TEST_F(PadTest, SdlControllerEventsBecomePadEvents) {
    SDL_Event e{};
    InputEvent out;
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 4;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    ASSERT_TRUE(translateSdlEvent(e, 100, 100, 100, 100, out));
    EXPECT_EQ(out.type, InputEvent::Type::PadDown);
    EXPECT_EQ(out.pad, 4);
    EXPECT_EQ(out.padButton, PadButton::DPadRight);

    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 4;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32768;  // pushed away from the player: SDL's y is down
    ASSERT_TRUE(translateSdlEvent(e, 100, 100, 100, 100, out));
    EXPECT_EQ(out.padAxis, PadAxis::LeftY);
    EXPECT_FLOAT_EQ(out.value, 1);

    e = {};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = 4;
    ASSERT_TRUE(translateSdlEvent(e, 100, 100, 100, 100, out));
    EXPECT_EQ(out.type, InputEvent::Type::PadRemoved);
    EXPECT_EQ(out.pad, 4);
}

// The shop's two arrows on the shoulder buttons, a panel's main button on A,
// and a dialog that covers the panel's button.
const char* kScreen = R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Prev", "components": [{"type": "RectTransform", "anchoredPosition": [-500, 0], "sizeDelta": [100, 100]},
        {"type": "Image"}, {"type": "Button"}, {"type": "PadShortcut", "button": "LeftShoulder"}]},
    {"name": "Next", "components": [{"type": "RectTransform", "anchoredPosition": [500, 0], "sizeDelta": [100, 100]},
        {"type": "Image"}, {"type": "Button", "interactable": false}, {"type": "PadShortcut", "button": "RightShoulder"}]},
    {"name": "Ok", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 80]},
        {"type": "Image"}, {"type": "Button"}, {"type": "PadShortcut", "button": "A"}]},
    {"name": "Fly", "components": [{"type": "RectTransform", "anchoredPosition": [300, -200], "sizeDelta": [100, 100]},
        {"type": "Image"}, {"type": "VirtualButton", "inputName": "FlyDown"}, {"type": "PadShortcut", "button": "B"}]},
    {"name": "Dialog", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [600, 600]},
        {"type": "Image"}]}]}])";

TEST_F(PadTest, PadShortcutsPressTheirElementOnlyWhereATapWouldReachIt) {
    UiScene s(kScreen);
    Input& in = input();
    int prev = 0, next = 0, ok = 0;
    s.find("/C/Prev")->get<ui::Button>()->addListener([&] { ++prev; });
    s.find("/C/Next")->get<ui::Button>()->addListener([&] { ++next; });
    s.find("/C/Ok")->get<ui::Button>()->addListener([&] { ++ok; });
    auto press = [&](PadButton b) { tap(s, b); };
    press(PadButton::LeftShoulder);
    press(PadButton::RightShoulder);  // not pressable: as a tap, nothing happens
    press(PadButton::A);
    EXPECT_EQ(prev, 1);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(ok, 1);

    s.find("/C/Dialog")->setActive(true);  // covers Ok, not the arrows
    press(PadButton::A);
    press(PadButton::LeftShoulder);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(prev, 2);

    // A hold-type control is held as long as the pad button.
    s.find("/C/Dialog")->setActive(false);
    in.push(InputEvent::padDown(1, PadButton::B));
    in.deliver();
    s.frame();
    in.deliver();
    EXPECT_TRUE(in.button("FlyDown"));
    in.push(InputEvent::padUp(1, PadButton::B));
    in.deliver();
    s.frame();
    in.deliver();
    EXPECT_FALSE(in.button("FlyDown"));
}

}  // namespace
}  // namespace mecha

namespace mecha {
namespace {

// A row of buttons (the middle one the panel's "A" button, the right one not
// pressable), an arrow on the d-pad's right, a navigator with its frame, and a
// dialog that covers the row's middle.
const char* kMenu = R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Left", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Middle", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
        {"type": "PadShortcut", "button": "A"}]},
    {"name": "Dead", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"},
        {"type": "Button", "interactable": false}]},
    {"name": "Arrow", "components": [{"type": "RectTransform", "anchoredPosition": [550, 20]}, {"type": "Image"},
        {"type": "Button"}, {"type": "PadShortcut", "button": "DPadRight"}]},
    {"name": "Dialog", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}],
     "children": [{"name": "Ok", "components": [{"type": "RectTransform", "anchoredPosition": [0, -120]},
        {"type": "Image"}, {"type": "Button"}]}]}]},
  {"name": "Pad", "components": [{"type": "Canvas", "sortingOrder": 100}, {"type": "PadNavigator", "highlight": "/Pad/Frame"}],
   "children": [{"name": "Frame", "active": false, "components": [{"type": "RectTransform"},
        {"type": "Image", "raycastTarget": false}]}]}])";

TEST_F(PadTest, TheNavigatorMovesAmongWhatATapReachesAndPressesWithA) {
    UiScene s(kMenu);
    Input& in = input();
    std::map<std::string, int> clicks;
    for (const char* b : {"Left", "Middle", "Arrow", "Dialog/Ok"})
        s.find(std::string("/C/") + b)->get<ui::Button>()->addListener([&clicks, b] { ++clicks[b]; });
    auto press = [&](PadButton b) { tap(s, b); };
    auto push = [&](float x) {
        in.push(InputEvent::padAxisMove(1, PadAxis::LeftX, x));
        in.deliver();
        s.frame();
        in.push(InputEvent::padAxisMove(1, PadAxis::LeftX, 0));
        in.deliver();
        s.frame();
    };
    auto* nav = s.find("/Pad")->get<PadNavigator>();
    auto focus = [&] { return nav->focus() ? nav->focus()->name() : "nothing"; };
    s.frame();
    EXPECT_EQ(focus(), "Middle") << "the panel's A button comes first";
    EXPECT_FALSE(s.find("/Pad/Frame")->activeSelf()) << "hidden until a pad is used";
    // The d-pad's right belongs to the arrow's shortcut: it presses the arrow
    // and leaves the focus; the stick moves it, past the button that cannot be pressed.
    press(PadButton::DPadRight);
    EXPECT_EQ(clicks["Arrow"], 1);
    EXPECT_EQ(focus(), "Middle");
    EXPECT_TRUE(s.find("/Pad/Frame")->activeSelf());
    push(1);
    EXPECT_EQ(focus(), "Arrow");
    push(-1);
    push(-1);
    EXPECT_EQ(focus(), "Left");
    // A presses the focus once; the "A" shortcut on Middle stands down.
    press(PadButton::A);
    EXPECT_EQ(clicks["Left"], 1);
    EXPECT_EQ(clicks["Middle"], 0);
    // A dialog over the row: its button takes the focus; A presses it.
    push(1);
    ASSERT_EQ(focus(), "Middle");
    s.find("/C/Dialog")->setActive(true);
    s.frame();
    EXPECT_EQ(focus(), "Ok");
    press(PadButton::A);
    EXPECT_EQ(clicks["Dialog/Ok"], 1);
    EXPECT_EQ(clicks["Middle"], 0);
    // Closed: the focus goes back to the button it covered.
    s.find("/C/Dialog")->setActive(false);
    s.frame();
    EXPECT_EQ(focus(), "Middle");
}

// A screen with one button and a promotion panel whose list fills in after
// the panel opens, as its items arrive from the network.
const char* kLatePanel = R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [0, -250]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [600, 600]}, {"type": "Image"}],
     "children": [
      {"name": "Close", "components": [{"type": "RectTransform", "anchoredPosition": [250, 250]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]}, {"type": "Image"}, {"type": "Mask"},
          {"type": "ScrollRect", "content": "Content", "horizontal": false}], "children": [
        {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
            "pivot": [0.5, 1], "sizeDelta": [0, 400]}], "children": [
          {"name": "0", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
              "pivot": [0.5, 1], "anchoredPosition": [0, -10], "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "1", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
              "pivot": [0.5, 1], "anchoredPosition": [0, -110], "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "2", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
              "pivot": [0.5, 1], "anchoredPosition": [0, -210], "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"}]}]}]}]}]},
  {"name": "Pad", "components": [{"type": "Canvas", "sortingOrder": 100}, {"type": "PadNavigator", "highlight": "/Pad/Frame"}],
   "children": [{"name": "Frame", "active": false, "components": [{"type": "RectTransform"},
        {"type": "Image", "raycastTarget": false}]}]}])";

TEST_F(PadTest, TheFocusGoesToAPanelsListWhenItsItemsArriveUnlessThePlayerMovedIt) {
    UiScene s(kLatePanel);
    Input& in = input();
    auto* nav = s.find("/Pad")->get<PadNavigator>();
    auto focus = [&] { return nav->focus() ? nav->focus()->name() : "nothing"; };
    const std::string items = "/C/Panel/View/Content/";
    in.push(InputEvent::padDown(1, PadButton::RightStick));  // the player picks up the pad
    in.push(InputEvent::padUp(1, PadButton::RightStick));
    in.deliver();
    s.frame();
    ASSERT_EQ(focus(), "Play");
    s.find("/C/Panel")->setActive(true);
    s.frame();
    ASSERT_EQ(focus(), "Close") << "only the close button is in reach yet";
    s.find(items + "0")->setActive(true);
    s.find(items + "1")->setActive(true);
    s.frame();
    EXPECT_EQ(focus(), "0") << "the list has items: the focus goes to its first";
    // The player walks up to Close: the next item arriving leaves it there.
    in.push(InputEvent::padDown(1, PadButton::DPadUp));
    in.deliver();
    s.frame();
    in.push(InputEvent::padUp(1, PadButton::DPadUp));
    in.deliver();
    s.frame();
    ASSERT_EQ(focus(), "Close");
    s.find(items + "2")->setActive(true);
    s.frame();
    EXPECT_EQ(focus(), "Close");
}

}  // namespace
}  // namespace mecha
