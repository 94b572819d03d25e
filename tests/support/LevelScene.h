#pragma once
// The real level scene "MainScene", entered as level select leaves it: the
// level and the robot chosen in the stored preferences, the scene loaded
// behind its briefing. The tests of the level, the world's rules on it, the
// hero and their pictures all start here; a test's own helpers extend it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Harness.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "scenes/ScenePaths.h"
#include "state/PrefKeys.h"

namespace mecha::test {

struct LevelScene {
    struct Entry {
        int level = 0;         // stored "CurrentLevel"; 0 leaves the key unset
        int robot = -1;        // stored "CurrentItemInPlay"; -1 leaves the key unset
        int coins = 0;         // stored "Score" unless 0
        bool window = false;   // drawn into a hidden window, for pictures
        int width = 1280, height = 720;  // the window's size, in pixels
    };

    explicit LevelScene(Entry e)
        : game(std::make_unique<Harness>(defaultAssetDir(), false, e.window, e.width, e.height)), h(*game), level(e.level) {
        if (e.level > 0) prefs().setInt(keys::CurrentLevel, e.level);
        if (e.coins) prefs().setInt(keys::Score, e.coins);
        if (e.robot >= 0) prefs().setInt(keys::CurrentItemInPlay, e.robot);
        load();
    }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    void load() { EXPECT_TRUE(h.load("MainScene")) << h.engine().fatalError(); }
    void pressContinue() { ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue)); }

    Harness& operator*() { return h; }
    Harness* operator->() { return &h; }
    SceneObject* find(const std::string& path) const { return h.find(path); }
    bool active(const std::string& path) const {
        SceneObject* o = h.find(path);
        return o && o->activeInHierarchy();
    }
    // The level's own objects sit under this path.
    std::string base() const { return "/Levels/Level" + std::to_string(level); }
    SceneObject* hero() const { return h.engine().findWithTag("Player"); }

    std::unique_ptr<Harness> game;
    Harness& h;
    int level;
};

// The same scene in play, as a player meets it: two frames behind the
// briefing, Continue pressed and 0.3 s played (`play` false stops at
// the briefing). Level 0 / robot -1 leave the key unset (the defaults apply).
struct LevelInPlay : LevelScene {
    explicit LevelInPlay(int level = 2, int robot = 0, bool window = false, bool play = true)
        : LevelScene({level, robot, 0, window}) {
        h.frames(2);
        if (play) {
            EXPECT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
            h.seconds(0.3);
        }
    }
};

}  // namespace mecha::test
