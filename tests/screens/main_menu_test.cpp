// Main menu behaviour that scenario scripts cannot see: the bar's exact fill,
// the listener volume, links, quitting and the one music object.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/character/CharacterBase.h"
#include "platform/prefs/Prefs.h"
#include "platform/audio/Mixer.h"
#include "platform/ui/Widgets.h"
#include "screens/LoadingBar.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

// Stops the component that fills the bar and sets the fill by hand. At 0.999 the cover must
// outlast ten frames; at 1 it must be gone after one, so a check that accepts nearly full fails
// the first half.
TEST(MainMenu, TheCoverWaitsForABarThatIsExactlyFull) {
    Harness h;
    ASSERT_TRUE(h.load("MainMenu"));
    auto* bar = h.find("/Canvas/LoadingBar")->get<ui::Image>();
    h.find("/Canvas/LoadingBar")->get<LoadingBar>()->setEnabled(false);  // hold the bar where the test puts it
    bar->fillAmount = 0.999f;
    h.frames(10);
    EXPECT_TRUE(h.find(paths::MainMenu::kLoadingCover)->activeSelf());
    bar->fillAmount = 1;
    h.frames(1);
    EXPECT_FALSE(h.find(paths::MainMenu::kLoadingCover)->activeSelf());
}

TEST(MainMenu, SoundToggleSetsTheListenerVolumeAndMutingOutlivesTheMenu) {
    Harness h;
    // The volume is global and outlives a scene load, so the test sets its own start instead of
    // inheriting what an earlier test left.
    audio::setListenerVolume(1);
    ASSERT_TRUE(h.load("MainMenu"));
    h.seconds(3);
    ASSERT_TRUE(h.tap(paths::MainMenu::kSound));
    EXPECT_EQ(audio::listenerVolume(), 0);
    ASSERT_TRUE(h.load("MainMenu"));
    h.frames(1);
    EXPECT_EQ(audio::listenerVolume(), 0) << "the volume is global for the run";
    // The menu entered again shows the real state, and its first press unmutes.
    EXPECT_TRUE(h.find("/Canvas/Menu/Sound/Off")->activeSelf());
    EXPECT_FALSE(h.find("/Canvas/Menu/Sound/On")->activeSelf());
    ASSERT_TRUE(h.tap(paths::MainMenu::kSound));
    EXPECT_EQ(audio::listenerVolume(), 1);
    EXPECT_TRUE(h.find("/Canvas/Menu/Sound/On")->activeSelf());
    ASSERT_TRUE(h.tap(paths::MainMenu::kSound));
    EXPECT_EQ(audio::listenerVolume(), 0);
}

// A run that starts muted (the volume set elsewhere before the menu) shows it too.
TEST(MainMenu, TheSoundIconFollowsTheListenerVolumeOnEveryVisit) {
    for (float volume : {0.0f, 1.0f}) {
        Harness h;
        // Set before the load, so the menu has to read the volume as it comes up: 0 shows Off and
        // hides On, 1 the reverse.
        audio::setListenerVolume(volume);
        ASSERT_TRUE(h.load("MainMenu"));
        h.frames(1);
        EXPECT_EQ(h.find("/Canvas/Menu/Sound/On")->activeSelf(), volume > 0) << volume;
        EXPECT_EQ(h.find("/Canvas/Menu/Sound/Off")->activeSelf(), volume == 0) << volume;
    }
}

TEST(MainMenu, StoreLinksOpenAndExitQuits) {
    Harness h;
    ASSERT_TRUE(h.load("MainMenu"));
    h.seconds(3);
    ASSERT_TRUE(h.tap(paths::MainMenu::kMore));
    // Exit brings up the rating dialog first, and its Rate button opens the second link. Two links
    // in all means Exit opened none.
    ASSERT_TRUE(h.tap(paths::MainMenu::kExit));
    ASSERT_TRUE(h.tap(paths::MainMenu::kRate));
    ASSERT_EQ(h.openedLinks().size(), 2u);
    // A search limited to position 0 can only match at the start, so 0 means the link begins with
    // this prefix.
    EXPECT_EQ(h.openedLinks()[0].rfind("https://", 0), 0u);
    EXPECT_NE(h.openedLinks()[0], h.openedLinks()[1]) << "developer page, then the game's page";
    ASSERT_TRUE(h.tap(paths::MainMenu::kExit));
    // Declining the rating leads to the exit question, and nothing quits until Yes is tapped
    // there.
    ASSERT_TRUE(h.tap("/Canvas/RateDialog/Box/NoThanks"));
    EXPECT_FALSE(h.engine().quitRequested());
    ASSERT_TRUE(h.tap(paths::MainMenu::kYes));
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST(MainMenu, OneMusicObjectLivesThroughEveryVisit) {
    Harness h;
    ASSERT_TRUE(h.load("MainMenu"));
    h.frames(1);
    // Refers to the object of the first visit. A count of one would also pass if a later visit
    // replaced the object; the reference still being set shows that the first one survived.
    ObjectRef music = h.engine().findWithTag("Music")->ref();
    for (const char* scene : {"LevelManager", "MainMenu", "MainScene", "MainMenu"}) {
        ASSERT_TRUE(h.load(scene));
        h.frames(1);
        EXPECT_EQ(h.engine().findAllWithTag("Music").size(), 1u) << scene;
        EXPECT_TRUE(music) << scene;
    }
}

TEST(LevelScreen, RateOpensTheStorePageAndLeadsThroughItsLoadingScreenToTheMenu) {
    Harness h;
    prefs().setInt("CurrentLevel", 2);
    ASSERT_TRUE(h.load("MainScene"));
    h.frames(1);
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
    // Killing the level's enemies wins it without a fight. The path names Level2, so it has to
    // match the CurrentLevel stored above.
    for (const char* e : {"Enemy1", "Enemy2", "Enemy3"}) h.find(std::string("/Levels/Level2/Enemies/") + e)->get<CharacterBase>()->kill();
    h.seconds(6.2);
    ASSERT_TRUE(h.tap(paths::MainScene::kRate));
    h.frames(1);
    EXPECT_EQ(h.openedLinks().size(), 1u);
    EXPECT_EQ(h.engine().sceneName(), "Loading_mm");
    // No tap is made here: the loading screen moves on to the menu by itself.
    h.seconds(3.1);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
}

}  // namespace
