#include <gtest/gtest.h>

#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/UiScene.h"

namespace mecha {
namespace {

using testing::UiScene;

// A 200 x 100 badge pinned 20 units in from the top-right corner, and a bar
// stretched along the bottom edge.
const char* kHud = R"([{"name": "C", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                                      "matchWidthOrHeight": 0.5}], "children": [
    {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
        "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [200, 100]}]},
    {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
        "pivot": [0.5, 0], "sizeDelta": [-40, 60]}]}]}])";

TEST(Layout, AnchorsFollowTheWindowAndScaleFromTheReference) {
    struct Case {
        int w, h;
        float scale;  // screen pixels per canvas unit
    };
    const Case cases[] = {{1280, 720, 1}, {2560, 1440, 2}, {640, 360, 0.5f}, {2560, 720, 1.41421356f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        UiScene s(kHud, c.w, c.h);
        ui::ElementRect r;
        ASSERT_TRUE(ui::computeRect(*s.find("/C/Badge"), r));
        Vec2 topRight = r.screenCorner(2), bottomLeft = r.screenCorner(0);
        EXPECT_NEAR(topRight.x, c.w - 20 * c.scale, 0.01);
        EXPECT_NEAR(topRight.y, c.h - 20 * c.scale, 0.01);
        EXPECT_NEAR(bottomLeft.x, c.w - 220 * c.scale, 0.01);
        EXPECT_NEAR(bottomLeft.y, c.h - 120 * c.scale, 0.01);

        ASSERT_TRUE(ui::computeRect(*s.find("/C/Bar"), r));
        EXPECT_NEAR(r.screenCorner(0).x, 20 * c.scale, 0.01);
        EXPECT_NEAR(r.screenCorner(2).x, c.w - 20 * c.scale, 0.01);
        EXPECT_NEAR(r.screenCorner(2).y, 60 * c.scale, 0.01);
    }
}

// A viewport 300 tall over content 1000 tall holding a button at its top.
const char* kList = R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"},
        {"type": "Mask"},
        {"type": "ScrollRect", "content": "Content", "horizontal": false}], "children": [
      {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
          "pivot": [0.5, 1], "sizeDelta": [0, 1000]}], "children": [
        {"name": "Item", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
            "pivot": [0.5, 1], "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"}]}]}]}]}])";

TEST(Layout, ScrollViewDragsWheelsAndClipsWithoutClicking) {
    UiScene s(kList);
    s.frame();  // start(): the view shows the top
    auto* scroll = s.find("/C/View")->get<ui::ScrollRect>();
    auto* item = s.find("/C/View/Content/Item");
    int clicks = 0;
    item->get<ui::Button>()->addListener([&] { ++clicks; });
    EXPECT_NEAR(scroll->normalizedPosition.y, 1, 1e-4);

    // Dragging up from the item scrolls 350 of the 700 that can move, and the
    // press that began on the item does not click it.
    Vec2 start{640, 360 + 150 - 40};
    ui::pointerDown(0, start);
    ui::pointerMove(0, start + Vec2{0, 175});
    ui::pointerMove(0, start + Vec2{0, 350});
    ui::pointerUp(0, start + Vec2{0, 350});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->normalizedPosition.y, 0.5f, 1e-3);
    // The item left the viewport: the mask hides it from pointers.
    EXPECT_FALSE(ui::tap(item));

    ui::pointerWheel({640, 360}, 100);  // far past the top: clamped
    EXPECT_NEAR(scroll->normalizedPosition.y, 1, 1e-4);
    EXPECT_TRUE(ui::tap(item));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace mecha
