#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/UiScene.h"

namespace mecha {
namespace {

using testing::UiScene;

struct InputTest : ::testing::Test {
    void SetUp() override { input().reset(); }
    void TearDown() override { input().reset(); }
};

TEST_F(InputTest, KeysGoDownForOneFrameAndStayHeld) {
    Input& in = input();
    in.push(InputEvent::keyDown(Key::Space));
    in.push(InputEvent::keyDown(Key::D));
    in.deliver();
    EXPECT_TRUE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.buttonDown("Jump"));
    EXPECT_EQ(in.axis("Horizontal"), 1);
    in.deliver();
    EXPECT_FALSE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.button("Jump"));
    in.push(InputEvent::keyUp(Key::Space));
    in.push(InputEvent::keyDown(Key::Left));  // left and right together cancel out
    in.deliver();
    EXPECT_TRUE(in.buttonUp("Jump"));
    EXPECT_FALSE(in.button("Jump"));
    EXPECT_EQ(in.axis("Horizontal"), 0);
}

// A jump button and a joystick on a canvas; the rest of the screen is the 3D view.
const char* kHud = R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Jump", "components": [{"type": "RectTransform", "anchoredPosition": [500, -250], "sizeDelta": [120, 120]},
        {"type": "Image"}, {"type": "VirtualButton", "inputName": "Jump"}]},
    {"name": "Stick", "components": [{"type": "RectTransform", "anchoredPosition": [-500, -200], "sizeDelta": [200, 200]},
        {"type": "Image"}, {"type": "VirtualJoystick", "knob": "Knob", "radius": 100}],
     "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]}]}]}])";

TEST_F(InputTest, OnScreenControlsDriveTheNamedInputsAndDragsElsewhereLook) {
    UiScene s(kHud);
    Input& in = input();
    // Tapped between frames (as the harness does): seen as down in the next frame.
    EXPECT_FALSE(ui::tap(s.find("/C/Jump")));  // not a button: no click, but the input went down
    in.deliver();
    EXPECT_TRUE(in.buttonDown("Jump"));

    // Two fingers at once: the thumb on the stick, another dragging the view.
    Vec2 stick{640 - 500, 360 - 200};
    in.push(InputEvent::pointerDown(1, stick));
    in.push(InputEvent::pointerMove(1, stick + Vec2{50, 200}));  // past the rim: clamped to length 1
    in.push(InputEvent::pointerDown(2, {900, 500}));
    in.push(InputEvent::pointerMove(2, {930, 490}));
    in.deliver();
    EXPECT_NEAR(in.axis("Horizontal"), 0.2425f, 1e-3);
    EXPECT_NEAR(in.axis("Vertical"), 0.9701f, 1e-3);
    EXPECT_EQ(s.find("/C/Stick/Knob")->get<ui::RectTransform>()->anchoredPosition.y,
              s.find("/C/Stick")->get<VirtualJoystick>()->value().y * 100);
    EXPECT_EQ(in.axis("LookX"), 30);
    EXPECT_EQ(in.axis("LookY"), -10);
    EXPECT_EQ(in.touches().size(), 2u);

    in.push(InputEvent::pointerUp(1, stick));
    in.deliver();
    EXPECT_EQ(in.axis("Vertical"), 0);
    EXPECT_EQ(in.axis("LookX"), 0);  // the view finger held still this frame
}

}  // namespace
}  // namespace mecha
