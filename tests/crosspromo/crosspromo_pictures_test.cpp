// Real pictures of the cross-promotion on the main menu while the local server
// serves the feed: the banner list, the cycling icon button, the interstitial
// before and after its close button comes up. Needs a display (the suite runs
// under xvfb-run); skipped elsewhere. With MECHA_SHOTS_DIR set the pictures are
// written there (scripts/crosspromo-screenshots keeps docs/screenshots/ current).
#include "crosspromo/PromoFixture.h"

#include <cstdlib>

#include "crosspromo/CallForData.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"
#include "support/Shots.h"

using namespace mecha;

namespace {

struct CrossPromoPictures : test::PromoFixture {
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        test::PromoFixture::SetUp();
        freshRun(/*window=*/true);
    }
    void shoot(const std::string& file) {
        h->frames(1);
        test::shoot(*h, file);
    }
    bool feedReady() { return CallForData::InterstitialAdsCP && active("/Canvas/CPShort") && active("/Canvas/CrossPromo"); }
};

TEST_F(CrossPromoPictures, BannerListIconButtonAndInterstitial) {
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return feedReady() && !active(paths::MainMenu::kLoadingCover); }));
    SceneObject* content = h->find("/Canvas/CrossPromo/Box/Scroll/Viewport/Content");
    ASSERT_TRUE(runUntil([&] { return content->childCount() == 3; }));
    runFor(0.3);  // the last banner request paces the list
    shoot("crosspromo-banner-list.png");

    ASSERT_TRUE(h->tap(paths::MainMenu::kCrossPromoClose));
    h->seconds(2.5);  // the menu's buttons come back; the icon button has its first icon
    shoot("crosspromo-icon-button.png");

    // A later visit brings the interstitial's button.
    ASSERT_TRUE(h->load("MainMenu"));
    h->frames(2);
    ASSERT_TRUE(h->tap(paths::MainMenu::kCrossPromoClose));
    h->seconds(1);
    ASSERT_TRUE(h->tap("/Canvas/Featured"));
    h->seconds(0.5);
    shoot("crosspromo-interstitial.png");
    h->seconds(2);
    EXPECT_TRUE(active(paths::MainMenu::kPanelClose));
    shoot("crosspromo-interstitial-close.png");
}

// The level select after the main menu fetched the feed: the banner strip on
// the right, the alternate feed's first icon on the button on the left.
TEST_F(CrossPromoPictures, LevelSelectStripAndOtherGamesButton) {
    net::setNetworkReachableForTests(1);
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return feedReady(); }));
    ASSERT_TRUE(h->load("LevelManager"));
    SceneObject* content = h->find("/Canvas/PromoStrip/Scroll/Viewport/Content");
    SceneObject* button = h->find("/Canvas/OtherGames");
    ASSERT_TRUE(runUntil([&] {
        return active("/Canvas/PromoStrip") && content->childCount() == 3 &&
               button->get<ui::Image>()->sprite.name.rfind("picture/", 0) == 0;
    }));
    runFor(0.3);  // the last banner request paces the list
    shoot("crosspromo-level-select.png");

    // The robot shop: its shelf of banners and its cycling icon button.
    ASSERT_TRUE(h->load("InappScene"));
    ASSERT_TRUE(runUntil([&] { return active("/Canvas/PromoIcon") && active("/Canvas/PromoShelf"); }));
    h->seconds(2.5);  // the icon button's first icon
    shoot("crosspromo-shop.png");
}

}  // namespace
