// Pictures of every screen of the build list (and the panels a player meets
// first) on a 20:9 phone held sideways and on a 4:3 tablet, drawn in a real
// window: scripts/shape-screenshots keeps docs/screenshots/shapes/ current
// with them, at a third of their size. Made on request only (MECHA_SHOTS_DIR set): two
// dozen full-size frames of software GL are too slow for every test run; the
// layout they show is checked on every run by PhoneShapes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "platform/image/Bitmap.h"
#include "platform/prefs/Prefs.h"
#include "publisher/ADSS.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

// Each 3 x 3 block of pixels averaged into one: the picture at a third of its
// size, big enough to judge a layout by, small enough to keep in the tree.
Bitmap shrunk(const Bitmap& b) {
    constexpr int k = 3;
    Bitmap out;
    out.width = b.width / k;
    out.height = b.height / k;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx)
                        sum += b.rgba[(size_t(k * y + dy) * size_t(b.width) + size_t(k * x + dx)) * 4 + size_t(c)];
                out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + k * k / 2) / (k * k));
            }
    return out;
}

struct Picture {
    std::string name;
    std::string scene;
    double seconds;  // game seconds after the load
    std::function<void(Harness&)> then;  // what the player does before the picture, if anything
};

}  // namespace

TEST(ShapePictures, EveryScreenOnAPhoneAndATablet) {
    const char* dir = std::getenv("MECHA_SHOTS_DIR");
    if (!dir) GTEST_SKIP() << "pictures on request: MECHA_SHOTS_DIR names their folder (scripts/shape-screenshots)";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const std::vector<Picture> pictures = {
        {"splash", "Splash", 1.0, nullptr},
        {"splash-privacy-notice", "Splash", 3.6, nullptr},
        {"policy", "Policy", 0.5, nullptr},
        {"main-menu", "MainMenu", 3.5, nullptr},
        {"loading-characters", "Loading_Characters", 1.0, nullptr},
        {"hub-sign-in", "Home", 1.0, nullptr},
        {"hub", "Home", 1.0, [](Harness& h) { h.tap("/AdMore/签到/Box/Close"); h.seconds(0.5); }},
        {"hub-wheel", "Home", 1.0,
         [](Harness& h) {
             h.tap("/AdMore/签到/Box/Close");
             h.tap("/Canvas/Welfare/Wheel");
             h.seconds(0.5);
         }},
        {"shop", "InappScene", 1.5, nullptr},
        {"shop-bought", "InappScene", 0.5,
         [](Harness& h) {
             prefs().setInt("Score", 3000);
             h.tap(paths::InappScene::kNext);
             h.tap(paths::InappScene::kBuy);
             h.seconds(0.8);
         }},
        {"loading-levels", "Loading_Levels", 1.0, nullptr},
        {"level-select", "LevelManager", 1.0, nullptr},
        {"loading-level", "Loading", 1.0, nullptr},
        {"level-briefing", "MainScene", 1.0, nullptr},
        {"level-play", "MainScene", 1.0, [](Harness& h) { h.tap(paths::MainScene::kInstructionContinue); h.seconds(1.5); }},
        {"loading-main-menu", "Loading_mm", 1.0, nullptr},
        {"chapter-1", "1", 1.0, nullptr},
    };
    // One shape a run (MECHA_SHOT_SIZE, "2400x1080"; both when unset): the
    // interface atlas keeps every glyph size a process has drawn, and two big
    // shapes' worth of every screen's labels do not fit in it together.
    std::vector<std::pair<int, int>> shapes = {{2400, 1080}, {2048, 1536}};
    if (const char* only = std::getenv("MECHA_SHOT_SIZE")) {
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(only, "%dx%d", &w, &h), 2) << only;
        shapes = {{w, h}};
    }
    for (auto [w, h] : shapes) {
        std::set<std::string> scenes;
        for (const Picture& p : pictures) {
            Harness run(defaultAssetDir(), false, /*window=*/true, w, h);
            ASSERT_TRUE(run.load(p.scene)) << run.engine().fatalError();
            run.seconds(p.seconds);
            if (p.then) p.then(run);
            run.frames(1);
            Bitmap b;
            ASSERT_TRUE(run.capture(b)) << p.name;
            ASSERT_EQ(b.width, w) << p.name;
            std::set<uint32_t> colours;
            for (size_t i = 0; i < b.rgba.size(); i += 4) colours.insert(b.rgba[i] | b.rgba[i + 1] << 8 | b.rgba[i + 2] << 16);
            EXPECT_GT(colours.size(), 500u) << p.name << ": a real picture, not a blank one";
            std::string error;
            const std::string file = std::string(dir) + "/" + p.name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
            EXPECT_TRUE(writePng(file, shrunk(b), error)) << error;
            scenes.insert(p.scene);
        }
        Harness probe;
        for (const std::string& s : probe.engine().buildList()) EXPECT_TRUE(scenes.count(s)) << s << " has no picture";
    }
}
