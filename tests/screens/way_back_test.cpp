// No screen traps the player: from every scene of the build list, taps and the
// back button (Escape, the phone's back key) lead to the main menu. On the way
// the back button never cuts a loading screen short, and a screen is never
// left with one of its dialogs still open over the next one.
#include <gtest/gtest.h>

#include <map>

#include "app/Harness.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

struct Step {
    enum Kind { Tap, Back, Load } kind;
    const char* path;   // Tap: the element
    const char* after;  // the scene the step leads to
    double wait = 0;    // Tap: game seconds before it (a panel that comes later)
};

constexpr const char* kLoadingScreens[] = {"Loading_Characters", "Loading_Levels", "Loading", "Loading_mm", "1"};

bool isLoadingScreen(const std::string& scene) {
    for (const char* s : kLoadingScreens)
        if (scene == s) return true;
    return false;
}

// The panels that live across scene loads (the sign-in panel, the eye-protection
// reminder) and the main menu's own dialogs: none may be open on arrival.
std::vector<std::string> openDialogs(Harness& h) {
    std::vector<std::string> open;
    for (const char* p : {"/AdMore/主页", "/AdMore/签到", "/AdMore/抽奖", "/AdMore/体力", "/AdMore/金币不足",
                          paths::Home::kReminder, "/Canvas/RateDialog", "/Canvas/ExitDialog"})
        if (SceneObject* o = h.find(p); o && o->activeInHierarchy()) open.push_back(p);
    return open;
}

// A loading screen: the back button changes nothing, and then it moves on by itself.
void sitOut(Harness& h, const std::string& scene) {
    h.press(Key::Escape);
    h.seconds(1);
    EXPECT_EQ(h.engine().sceneName(), scene) << "the back button cut the loading screen short";
    h.seconds(2.5);
}

TEST(WayBack, EveryScreenOfTheBuildListReachesTheMainMenu) {
    using Back = std::vector<Step>;
    const Step toShop = {Step::Load, nullptr, "InappScene"};
    const Step shopBack = {Step::Back, nullptr, "MainMenu"};
    const Step levelsBack = {Step::Back, nullptr, "Loading_Characters"};
    // For each scene, the way a player takes to the main menu.
    const std::map<std::string, Back> routes = {
        {"Splash", {{Step::Tap, paths::Splash::kAgree, "MainMenu", 3.5}}},
        {"Policy", {{Step::Tap, paths::Policy::kAgree, "MainMenu"}}},
        {"MainMenu", {}},
        {"Loading_Characters", {toShop, shopBack}},
        // The sign-in panel opens by itself on the first visit: back closes it, then leaves.
        {"Home", {{Step::Back, nullptr, "Home"}, {Step::Back, nullptr, "MainMenu"}}},
        {"InappScene", {shopBack}},
        {"Loading_Levels", {{Step::Load, nullptr, "LevelManager"}, levelsBack, toShop, shopBack}},
        {"LevelManager", {levelsBack, toShop, shopBack}},
        // The level: on its briefing back goes home at once; in play back
        // pauses it and the pause panel's home button leaves.
        {"Loading", {{Step::Load, nullptr, "MainScene"}, {Step::Back, nullptr, "MainMenu"}}},
        {"MainScene", {{Step::Tap, paths::MainScene::kInstructionContinue, "MainScene"}, {Step::Back, nullptr, "MainScene"},
                       {Step::Tap, paths::MainScene::kPausePanelHome, "MainMenu"}}},
        {"Loading_mm", {{Step::Load, nullptr, "MainMenu"}}},
        {"1", {{Step::Load, nullptr, "LevelManager"}, levelsBack, toShop, shopBack}},
    };
    std::vector<std::string> scenes;
    {
        Harness probe;
        scenes = probe.engine().buildList();
    }
    ASSERT_FALSE(scenes.empty());
    for (const std::string& start : scenes) {
        SCOPED_TRACE("from " + start);
        auto route = routes.find(start);
        ASSERT_NE(route, routes.end()) << "a scene of the build list without its way back";
        Harness h;
        ASSERT_TRUE(h.load(start));
        h.frames(2);
        for (const Step& s : route->second) {
            const std::string here = h.engine().sceneName();
            switch (s.kind) {
                case Step::Load:
                    ASSERT_TRUE(isLoadingScreen(here)) << here;
                    sitOut(h, here);
                    break;
                case Step::Back:
                    ASSERT_FALSE(isLoadingScreen(here)) << here;
                    h.press(Key::Escape);
                    h.frames(2);
                    break;
                case Step::Tap:
                    if (s.wait > 0) h.seconds(s.wait);
                    ASSERT_TRUE(h.tap(s.path)) << s.path << " on " << here;
                    h.frames(2);
                    break;
            }
            ASSERT_EQ(h.engine().sceneName(), s.after) << "after a step on " << here;
            if (s.after != here) {
                EXPECT_EQ(openDialogs(h), std::vector<std::string>{}) << "left open on arrival from " << here;
            }
        }
        EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    }
}

// The hub: whichever of its panels is open, the back button closes that panel
// and stays; the next press, or a tap on 返回, goes to the main menu with
// nothing of the hub left over it.
TEST(WayBack, TheHubClosesItsOpenPanelFirstThenLeavesForTheMainMenu) {
    for (const char* panel : {"/AdMore/签到", "/AdMore/抽奖", "/AdMore/体力", "/AdMore/金币不足", paths::Home::kReminder}) {
        for (bool tap : {false, true}) {
            SCOPED_TRACE(std::string(panel) + (tap ? ", then a tap on 返回" : ", then back"));
            Harness h;
            ASSERT_TRUE(h.load("Home"));
            h.frames(2);
            for (const char* p : {"/AdMore/签到", "/AdMore/抽奖", "/AdMore/体力", "/AdMore/金币不足"})
                h.find(p)->setActive(false);
            h.find(panel)->setActive(true);
            h.frames(1);
            EXPECT_FALSE(h.tap(paths::Home::kBack)) << "the open panel covers the hub's back button";
            h.press(Key::Escape);
            h.frames(2);
            EXPECT_EQ(h.engine().sceneName(), "Home");
            EXPECT_FALSE(h.find(panel)->activeInHierarchy()) << "the back button closes the panel on top";
            if (tap) {
                ASSERT_TRUE(h.tap(paths::Home::kBack));
            } else {
                h.press(Key::Escape);
            }
            h.frames(2);
            EXPECT_EQ(h.engine().sceneName(), "MainMenu");
            EXPECT_EQ(openDialogs(h), std::vector<std::string>{});
        }
    }
}

}  // namespace
