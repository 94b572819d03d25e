// Pictures of every screen of the build list (and the panels a player meets
// first) on a 20:9 phone held sideways and on a 4:3 tablet, drawn in a real
// window: scripts/shape-screenshots keeps docs/screenshots/shapes/ current
// with them, at half size. Made on request only (MECHA_SHOTS_DIR set): two
// dozen full-size frames of software GL are too slow for every test run; the
// layout they show is checked on every run by PhoneShapes.
#include <gtest/gtest.h>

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

// Each 2 x 2 block of pixels averaged into one: the picture at half its size.
Bitmap halved(const Bitmap& b) {
    Bitmap out;
    out.width = b.width / 2;
    out.height = b.height / 2;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                auto px = [&](int dx, int dy) {
                    return int(b.rgba[(size_t(2 * y + dy) * size_t(b.width) + size_t(2 * x + dx)) * 4 + size_t(c)]);
                };
                out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(c)] =
                    uint8_t((px(0, 0) + px(1, 0) + px(0, 1) + px(1, 1) + 2) / 4);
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
    for (auto [w, h] : {std::pair{2400, 1080}, {2048, 1536}}) {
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
            EXPECT_TRUE(writePng(file, halved(b), error)) << error;
            scenes.insert(p.scene);
        }
        Harness probe;
        for (const std::string& s : probe.engine().buildList()) EXPECT_TRUE(scenes.count(s)) << s << " has no picture";
    }
}
