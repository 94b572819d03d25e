// Loading screens and keep-alive objects on the real scenes.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// A new Harness for every pair starts the clock at zero, so the two checks bracket the three
// seconds: at 2.95 the loading screen must still be up, at 3.05 the next scene must have taken
// over.
TEST(LoadingScreens, EachChangesSceneAfterThreeGameSeconds) {
    const std::pair<const char*, const char*> chain[] = {{"Loading_Characters", "InappScene"},
                                                          {"Loading_Levels", "LevelManager"},
                                                          {"Loading", "MainScene"},
                                                          {"Loading_mm", "MainMenu"}};
    for (auto [from, to] : chain) {
        Harness h;
        ASSERT_TRUE(h.load(from));
        h.seconds(2.95);
        EXPECT_EQ(h.engine().sceneName(), from);
        h.seconds(0.1);
        EXPECT_EQ(h.engine().sceneName(), to) << "from " << from;
    }
}

TEST(LoadingScreens, ImmediateLoaderChangesSceneInItsFirstFrame) {
    test::TempAssets assets;
    assets.scene("Loading", R"({"objects":[{"name":"L","components":[{"type":"loadingScript"}]}]})");
    assets.scene("MainScene", R"({"objects":[{"name":"Level"}]})");
    Harness h(assets.dir());
    ASSERT_TRUE(h.load("Loading"));
    h.frames(1);
    EXPECT_EQ(h.engine().sceneName(), "MainScene");
}

TEST(KeepAlive, TheFirstCopyLivesOnAndLaterCopiesGo) {
    test::TempAssets assets;
    const char* withMusic = R"({"objects":[{"name":"Music","tag":"Music","components":[{"type":"Dontdestroyonload_sound"}]},
                                          {"name":"Screen"}]})";
    assets.scene("A", withMusic);
    assets.scene("B", withMusic);
    assets.scene("Twice", R"({"objects":[
        {"name":"M1","tag":"Music","components":[{"type":"Dontdestroyonload_sound"}]},
        {"name":"M2","tag":"Music","components":[{"type":"Dontdestroyonload_sound"}]}]})");
    assets.scene("Plain", R"({"objects":[{"name":"Keeper","tag":"Keeper","components":[{"type":"DontDestroOnload"}]}]})");
    Harness h(assets.dir());
    ASSERT_TRUE(h.load("A"));
    h.frames(1);
    // The reference tests as false once its object is gone, so the loop below can tell the
    // original from a newcomer that replaced it. A count of one would look the same in both cases.
    ObjectRef first = h.find("/Music")->ref();
    for (const char* next : {"B", "A", "B"}) {
        h.engine().loadScene(next);
        h.frames(2);
        EXPECT_EQ(h.engine().findAllWithTag("Music").size(), 1u) << next;
        EXPECT_TRUE(first) << "the kept-alive copy stays";
    }
    // Two copies arriving together leave exactly one, not none.
    h.engine().destroy(first);
    // With the first copy still alive both arrivals would be duplicates of it, so it is destroyed
    // beforehand and M1 and M2 have to settle the matter between themselves.
    h.engine().loadScene("Twice");
    h.frames(2);
    EXPECT_EQ(h.engine().findAllWithTag("Music").size(), 1u);
    // DontDestroOnload applies the duplicate rule but does not survive a load.
    h.engine().loadScene("Plain");
    h.frames(1);
    EXPECT_NE(h.find("/Keeper"), nullptr);
    // Scene A has no Keeper of its own, so one found after this load could only have come over
    // from Plain.
    h.engine().loadScene("A");
    h.frames(1);
    EXPECT_EQ(h.find("/Keeper"), nullptr);
}

}  // namespace
