// Real pictures through the real window path. Needs a display: the CI script
// runs the tests under xvfb-run (Mesa's software GL), elsewhere they skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "app/GameComponents.h"
#include "platform/host/Runtime.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Presentation.h"
#include "platform/render/Quality.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/UiScene.h"

namespace mecha {
namespace {

using testing::UiScene;

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Bitmap& b, int x, int yFromTop) {
    const uint8_t* p = b.at(x, yFromTop);
    return {p[0], p[1], p[2]};
}

size_t distinctColours(const Bitmap& b) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < b.rgba.size(); i += 4) seen.insert(b.rgba[i] | b.rgba[i + 1] << 8 | b.rgba[i + 2] << 16);
    return seen.size();
}

void expectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

class Picture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }
    // The game in a 640x360 window, with an inline interface scene when given one.
    std::unique_ptr<Runtime> window(const std::string& assetDir = "/nonexistent", const char* objectsJson = nullptr) {
        RuntimeOptions ro;
        ro.assetDir = assetDir;
        ro.registerGameTypes = registerAllComponents;
        ro.presentation = {.headless = false, .width = 640, .height = 360, .vsync = false, .audio = false};
        std::string error;
        auto rt = Runtime::create(std::move(ro), error);
        EXPECT_TRUE(rt) << error;
        if (rt && objectsJson) UiScene::place(rt->engine(), objectsJson);
        return rt;
    }
    Bitmap shoot(Runtime* rt, int frames) {
        Presentation* p = rt ? &rt->presentation() : nullptr;
        Bitmap b;
        if (!p) return b;
        for (int i = 0; i < frames; ++i) {
            rt->frame(1.0f / 60);
            if (i + 1 < frames) p->present();
        }
        EXPECT_TRUE(p->capture(b));
        EXPECT_GT(p->stats().drawCalls, 0);
        // MECHA_PICTURE_DIR keeps the pictures for a person to look at.
        if (const char* dir = std::getenv("MECHA_PICTURE_DIR")) {
            std::string err, name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            writePng(std::string(dir) + "/" + name + ".png", b, err);
        }
        return b;
    }
};

TEST_F(Picture, MenuScreenShowsItsPanelsButtonsAndText) {
    // Canvas reference 1280 x 720 drawn at 640 x 360: everything at half size.
    auto rt = window("/nonexistent", R"([{"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                         {"type": "Image", "color": [0.1, 0.15, 0.3, 1]}]},
        {"name": "Title", "components": [{"type": "RectTransform", "anchoredPosition": [0, 220], "sizeDelta": [900, 120]},
                                          {"type": "Text", "text": "机甲城市", "fontSize": 96, "color": [1, 1, 1, 1]}]},
        {"name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [-200, -100], "sizeDelta": [300, 120]},
                                         {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [1, 0.6, 0.1, 1]},
                                         {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                        {"type": "Text", "text": "开始", "fontSize": 48}]}]},
        {"name": "Shop", "components": [{"type": "RectTransform", "anchoredPosition": [200, -100], "sizeDelta": [300, 120]},
                                         {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.2, 0.8, 0.4, 1]},
                                         {"type": "Button", "interactable": false}]}]}])");
    Bitmap b = shoot(rt.get(), 2);
    ASSERT_EQ(b.width, 640);
    EXPECT_GT(distinctColours(b), 20u);  // anti-aliased text and rounded corners, not flat fills
    expectNear(pixel(b, 5, 5), {26, 38, 77}, 3, "background");
    // Play's centre is at canvas (-200 + 640, 360 + 100) => screen (220, 230) from the top; 20 px
    // in from its left edge is plain button (the label sits in the middle).
    expectNear(pixel(b, 220 - 65, 230), {255, 153, 26}, 3, "Play button");
    // Shop is not interactable: drawn in its disabled tint (0.55 grey at 0.6 alpha over the background).
    Rgb shop = pixel(b, 420 + 65, 230);
    EXPECT_LT(shop.g, 0.8 * 255 * 0.6);
    EXPECT_GT(shop.g, shop.r);
    // The corners of a rounded button are background.
    expectNear(pixel(b, 220 - 74, 230 - 29), {26, 38, 77}, 12, "rounded corner");
    // The title's glyphs put white pixels inside its box.
    int white = 0;
    for (int y = 40; y < 100; ++y)
        for (int x = 100; x < 540; ++x) {
            Rgb p = pixel(b, x, y);
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(white, 500);
}

// An image drawn much smaller than its pixels (a downloaded banner in a list,
// a big sprite on a small badge) is filtered down, not sampled: fine stripes
// shrink to an even grey instead of jagged bars of black and white.
TEST_F(Picture, AnImageDrawnSmallIsFilteredDownEvenly) {
    struct Case {
        const char* what;
        bool ownTexture;  // a downloaded picture, or a sprite in the atlas
        int w, h;         // pixels, drawn at 90 x 60 screen pixels
    };
    const Case cases[] = {{"downloaded picture, a sixth", true, 600, 400}, {"atlas sprite, a quarter", false, 360, 240}};
    for (const Case& c : cases) {
        auto rt = window("/nonexistent", R"([{"name": "Menu", "components": [{"type": "Canvas"}], "children": [
            {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                             {"type": "Image", "color": [0, 0, 0, 1]}]},
            {"name": "Shrunk", "components": [{"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [180, 120]},
                                               {"type": "Image", "color": [1, 1, 1, 1]}]}]}])");
        ASSERT_TRUE(rt);
        auto stripes = std::make_shared<Bitmap>(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint8_t* p = stripes->at(x, y);
                p[0] = p[1] = p[2] = (x + y / 3) % 2 ? 255 : 0;
                p[3] = 255;
            }
        std::string name = "test/stripes";
        if (c.ownTexture) name = ui::addPicture(stripes);
        else ASSERT_TRUE(ui::addSprite(name, *stripes));
        ASSERT_FALSE(name.empty());
        rt->engine().find("/Menu/Shrunk")->get<ui::Image>()->sprite.name = name;
        Bitmap b = shoot(rt.get(), 2);
        ASSERT_EQ(b.width, 640);
        int lo = 255, hi = 0;
        for (int y = 160; y < 200; ++y)
            for (int x = 290; x < 350; ++x) {
                lo = std::min(lo, pixel(b, x, y).g);
                hi = std::max(hi, pixel(b, x, y).g);
            }
        EXPECT_GT(lo, 90) << c.what << ": no black bars left";
        EXPECT_LT(hi, 165) << c.what << ": no white bars left";
    }
}

TEST_F(Picture, SceneShowsSkyGroundALitBoxAndItsShadow) {
    // A red box on green ground under a sun from the upper left, seen from the front.
    auto rt = window("/nonexistent", R"([
        {"name": "Settings", "components": [{"type": "RenderSettings", "fog": false, "skyTop": [0.2, 0.4, 0.9, 1],
                                              "skyHorizon": [0.5, 0.7, 1, 1]}]},
        {"name": "Sun", "rotation": [50, 60, 0], "components": [{"type": "DirectionalLight", "shadowDistance": 40}]},
        {"name": "Eye", "position": [0, 4, -12], "rotation": [12, 0, 0], "components": [{"type": "Camera", "fieldOfView": 50}]},
        {"name": "Ground", "scale": [4, 1, 4], "components": [{"type": "MeshRenderer", "shape": "plane", "color": [0.2, 0.7, 0.2, 1], "shininess": 0}]},
        {"name": "Box", "position": [0, 1.5, 0], "scale": [3, 3, 3],
         "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.9, 0.1, 0.1, 1]}]}])");
    Bitmap b = shoot(rt.get(), 2);
    ASSERT_EQ(b.width, 640);
    EXPECT_GT(distinctColours(b), 50u);
    Rgb sky = pixel(b, 320, 5), box = pixel(b, 320, 200), ground = pixel(b, 60, 330);
    EXPECT_GT(sky.b, sky.r + 60) << "sky at the top";
    EXPECT_GT(box.r, box.g + 80) << "the box in the middle";
    EXPECT_GT(ground.g, ground.r + 40) << "ground below";
    // The sun shines towards +x, which is screen right (x right, y up, z forward):
    // the shadow lies on the ground right of the box, the left stays lit.
    int darker = 0;
    for (int x = 380; x < 420; x += 2) {
        Rgb right = pixel(b, x, 215), left = pixel(b, 640 - x, 215);
        darker += right.g + 25 < left.g;
    }
    EXPECT_GT(darker, 5) << "a shadow beside the box";
}

// Each surface pattern is drawn by a program of its own, the meshes grouped
// by pattern: windows on the tower that has them and only there, however the
// two are ordered in the frame.
TEST_F(Picture, EachPatternShowsOnItsOwnMeshesOnly) {
    auto rt = window("/nonexistent", R"([
        {"name": "Settings", "components": [{"type": "RenderSettings", "fog": false}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "DirectionalLight", "shadowDistance": 40}]},
        {"name": "Eye", "position": [0, 6, -25], "components": [{"type": "Camera", "fieldOfView": 50}]},
        {"name": "Plain", "position": [5, 6, 0], "scale": [6, 12, 6],
         "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.8, 0.8, 0.75, 1], "shininess": 0}]},
        {"name": "Tower", "position": [-5, 6, 0], "scale": [6, 12, 6],
         "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.8, 0.8, 0.75, 1], "shininess": 0,
                         "pattern": "windows"}]}])");
    Bitmap b = shoot(rt.get(), 2);
    ASSERT_EQ(b.width, 640);
    // Pixels of each tower's front face far from the colour at its middle.
    auto strayShare = [&](int x0) {
        const Rgb mid = pixel(b, x0 + 40, 120);
        int stray = 0, all = 0;
        for (int y = 100; y < 200; ++y)
            for (int x = x0; x < x0 + 80; ++x, ++all) {
                const Rgb p = pixel(b, x, y);
                stray += std::abs(p.r - mid.r) + std::abs(p.g - mid.g) + std::abs(p.b - mid.b) > 60;
            }
        return double(stray) / all;
    };
    EXPECT_GT(strayShare(195), 0.2) << "rows of windows on the tower";
    EXPECT_LT(strayShare(640 - 195 - 80), 0.01) << "a plain wall beside it";
}

// Below high quality the 3D view is drawn smaller and stretched to the window,
// the interface over it at the window's own pixels: the same sharp label edge
// at every quality, the view softened but in place. The choice is stored and
// the next window starts with it.
TEST_F(Picture, LowerQualityScalesTheViewAndKeepsTheInterfaceSharp) {
    const char* scene = R"([
        {"name": "Sun", "rotation": [50, 60, 0], "components": [{"type": "DirectionalLight", "shadowDistance": 40}]},
        {"name": "Eye", "position": [0, 4, -12], "rotation": [12, 0, 0], "components": [{"type": "Camera", "fieldOfView": 50}]},
        {"name": "Box", "position": [0, 1.5, 0], "scale": [3, 3, 3], "rotation": [0, 30, 0],
         "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.9, 0.1, 0.1, 1]}]},
        {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "anchoredPosition": [-401, 281], "sizeDelta": [301, 61]},
                                            {"type": "Image", "color": [1, 1, 1, 1]}]}]}])";
    // A store of this test's own: the other pictures are taken at full size.
    struct OwnStore {
        OwnStore() { setPrefs(Prefs::inMemory()); }
        ~OwnStore() { setPrefs(Prefs::inMemory()); }
    } store;
    Bitmap pictures[3];
    for (Quality q : {Quality::High, Quality::Low, Quality::Medium}) {
        auto rt = window("/nonexistent", scene);
        ASSERT_TRUE(rt);
        if (q != Quality::Medium) rt->presentation().setQuality(q);
        else EXPECT_EQ(rt->presentation().quality(), Quality::Low) << "the stored choice, in a new window";
        pictures[int(q)] = shoot(rt.get(), 2);
        ASSERT_EQ(pictures[int(q)].width, 640);
    }
    const Bitmap &high = pictures[int(Quality::High)], &low = pictures[int(Quality::Low)];
    // The bar covers screen x 44.25..194.75, y 24.25..54.75 (canvas 1280x720 at half size).
    for (int y = 26; y < 54; ++y)
        for (int x = 46; x < 194; ++x)
            if (std::abs(pixel(high, x, y).r - pixel(low, x, y).r) > 1)
                FAIL() << "the interface differs at (" << x << ", " << y << ")";
    int edgeSteps = 0, highDiffers = 0;
    for (int y = 30; y < 50; ++y) {
        // From the view to the bar's white within its edge pixel, as drawn at full size.
        const Rgb out = pixel(low, 43, y), in = pixel(low, 45, y);
        edgeSteps += (out.r < 240 || out.g < 240 || out.b < 240) && in.r == 255 && in.g == 255 && in.b == 255;
        for (int x = 250; x < 390; ++x) highDiffers += std::abs(pixel(high, x, y + 150).r - pixel(low, x, y + 150).r) > 12;
    }
    EXPECT_EQ(edgeSteps, 20);
    EXPECT_GT(highDiffers, 0) << "the box's edges drawn at another size";
    Rgb box = pixel(low, 320, 200);
    EXPECT_GT(box.r, box.g + 80) << "the box in the middle at low quality too";
}

TEST_F(Picture, DemoSceneIsARichPicture) {
    auto rt = window(MECHA_ASSET_DIR);
    ASSERT_TRUE(rt);
    ASSERT_TRUE(rt->engine().loadSceneNow("RenderTest")) << rt->engine().fatalError();
    Bitmap b = shoot(rt.get(), 2);
    ASSERT_EQ(b.width, 640);
    EXPECT_GT(distinctColours(b), 1000u);
}

}  // namespace
}  // namespace mecha
