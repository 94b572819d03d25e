// Two controls on one spot: the one that gives way hides while the other is
// shown, comes back as it was (a part switched off by its owner stays off),
// and is whole again when it is hidden itself mid-way.
#include <gtest/gtest.h>

#include "platform/ui/GiveWay.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/UiScene.h"

namespace mecha {
namespace {

using testing::UiScene;

const char* kSpot = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
     {"name": "Car", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 120]},
        {"type": "Image", "sprite": "circle"},
        {"type": "Button"},
        {"type": "GiveWay", "to": ["/Canvas/Lift", "/Canvas/Up"]}],
      "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "car"}]},
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "变车"}]},
        {"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]}]},
     {"name": "Lift", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [120, 120]},
                                                      {"type": "Image", "sprite": "circle"}, {"type": "Button"}]},
     {"name": "Up", "components": [{"type": "RectTransform", "sizeDelta": [120, 120]},
                                   {"type": "Image", "sprite": "circle", "enabled": false}]}
   ]}
])";

bool on(UiScene& s, const char* path) {
    auto* g = s.find(path)->get<ui::Graphic>();
    return g && g->enabled();
}

TEST(GiveWay, StepsAsideWhileTheOtherIsShownAndComesBackAsItWas) {
    UiScene s(kSpot);
    s.frame();
    EXPECT_TRUE(on(s, "/Canvas/Car"));
    s.find("/Canvas/Lift")->setActive(true);
    s.frame();
    for (const char* p : {"/Canvas/Car", "/Canvas/Car/Icon", "/Canvas/Car/Label"}) EXPECT_FALSE(on(s, p)) << p;
    s.find("/Canvas/Lift")->setActive(false);
    s.find("/Canvas/Up")->get<ui::Image>()->setEnabled(true);  // shown by its image, as the fly buttons are
    s.frame();
    EXPECT_FALSE(on(s, "/Canvas/Car"));
    s.find("/Canvas/Up")->get<ui::Image>()->setEnabled(false);
    s.frame();
    for (const char* p : {"/Canvas/Car", "/Canvas/Car/Icon", "/Canvas/Car/Label"}) EXPECT_TRUE(on(s, p)) << p;
    EXPECT_FALSE(on(s, "/Canvas/Car/Badge")) << "switched off by its owner: stays off";

    s.find("/Canvas/Lift")->setActive(true);
    s.frame();
    s.find("/Canvas/Car")->setActive(false);
    s.find("/Canvas/Lift")->setActive(false);
    s.find("/Canvas/Car")->setActive(true);
    EXPECT_TRUE(on(s, "/Canvas/Car")) << "hidden mid-way, it comes back whole";
}

}  // namespace
}  // namespace mecha
