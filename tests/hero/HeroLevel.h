#pragma once
// The real level scene, set up as a player meets it: a level and a robot chosen
// in the stored preferences, "MainScene" loaded, the instruction panel's
// continue pressed. Shared by the hero ability tests and their pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Harness.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "scenes/ScenePaths.h"

namespace mecha::test {

struct HeroLevel {
    std::unique_ptr<Harness> h;

    // level 0 / robot -1: leave the key unset (the defaults apply).
    explicit HeroLevel(int level = 2, int robot = 0, bool window = false, bool pressContinue = true) {
        h = std::make_unique<Harness>(defaultAssetDir(), false, window);
        if (level > 0) prefs().setInt("CurrentLevel", level);
        if (robot >= 0) prefs().setInt("CurrentItemInPlay", robot);
        EXPECT_TRUE(h->load("MainScene")) << h->engine().fatalError();
        h->frames(2);
        if (pressContinue) {
            EXPECT_TRUE(h->tap(paths::MainScene::kInstructionContinue));
            h->seconds(0.3);
        }
    }
    Harness& operator*() { return *h; }
    Harness* operator->() { return h.get(); }
    SceneObject* find(const std::string& path) const { return h->find(path); }
    bool active(const std::string& path) const {
        SceneObject* o = h->find(path);
        return o && o->activeInHierarchy();
    }
};

}  // namespace mecha::test
