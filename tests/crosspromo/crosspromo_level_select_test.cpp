// The cross-promotion of the level select and the robot shop against the local
// server, on the real scenes: the alternate feed's icon button, the banner
// strip with its own feed, and the shop's shelf fed one download at a time.
#include "crosspromo/PromoFixture.h"

#include "crosspromo/CallForData.h"
#include "crosspromo/CallForSliderImages.h"
#include "crosspromo/CrossPromoDataCall.h"
#include "crosspromo/JsonOffline.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

struct LevelSelectPromo : test::PromoFixture {
    std::string iconOnButton() { return h->find("/Canvas/OtherGames")->get<ui::Image>()->sprite.name; }
    static int errors() {
        int n = 0;
        for (auto& l : logcapture::lines()) n += l.text.rfind("ERROR: ", 0) == 0;
        return n;
    }
};

TEST_F(LevelSelectPromo, AlternateFeedIconAndBannerStripComeUp) {
    net::setNetworkReachableForTests(1);
    ASSERT_TRUE(h->load("LevelManager"));
    EXPECT_FALSE(active("/Canvas/PromoStrip")) << "hidden until its banners are in";
    ASSERT_TRUE(runUntil([&] { return active("/Canvas/PromoStrip"); }));
    EXPECT_TRUE(CallForSliderImages::Fetched);
    EXPECT_EQ(logCount("Scroller Turn on"), 1);
    // No main menu in this run: the main catalogue is empty, so is the list.
    EXPECT_EQ(h->find("/Canvas/PromoStrip/Scroll/Viewport/Content")->childCount(), 0u);

    // The alternate feed: its icons one by one, then the first on the button.
    ASSERT_TRUE(runUntil([&] { return iconOnButton().rfind("picture/", 0) == 0; }));
    EXPECT_EQ(logCount("inGetData"), 1);
    EXPECT_EQ(logCount("ProcessJSON"), 1);
    ASSERT_TRUE(h->tap("/Canvas/OtherGames"));
    ASSERT_FALSE(h->openedLinks().empty());
    EXPECT_NE(h->openedLinks().back().find("http"), std::string::npos);
}

TEST_F(LevelSelectPromo, TheStripListsTheBannersTheMainMenuFetched) {
    net::setNetworkReachableForTests(1);
    ASSERT_TRUE(h->load("MainMenu"));
    // The menu's banners all in: its banner panel is up once they are.
    ASSERT_TRUE(runUntil([&] { return CallForData::InterstitialAdsCP && active("/Canvas/CrossPromo"); }));
    ASSERT_TRUE(h->load("LevelManager"));
    SceneObject* content = h->find("/Canvas/PromoStrip/Scroll/Viewport/Content");
    ASSERT_TRUE(runUntil([&] { return active("/Canvas/PromoStrip") && content->childCount() == 3; }));
    runFor(0.3);
    EXPECT_EQ(content->child(0)->name(), "0");
}

TEST_F(LevelSelectPromo, AFailedFeedHidesTheStripAndLeavesTheButtonAsItIs) {
    net::setNetworkReachableForTests(1);
    pointAt("/error");
    ASSERT_TRUE(h->load("LevelManager"));
    ASSERT_TRUE(runUntil([&] { return errors() >= 2; })) << "both feeds";
    h->seconds(4);
    EXPECT_FALSE(active("/Canvas/PromoStrip"));
    EXPECT_EQ(iconOnButton(), "panel");
    EXPECT_TRUE(active(paths::LevelManager::kLevelIcons)) << "the level select goes on";
}

TEST_F(LevelSelectPromo, TheShopShowsItsShelfThenItsIconButton) {
    ASSERT_TRUE(h->load("MainMenu"));
    // All three of the menu's lists in: its icon element is up once the icons are.
    ASSERT_TRUE(runUntil([&] { return CallForData::InterstitialAdsCP && active("/Canvas/CPShort"); }));
    ASSERT_TRUE(h->load("InappScene"));
    using C = CrossPromoDataCall::parseJSON;
    bool shelfEarly = false, iconEarly = false;
    ASSERT_TRUE(runUntil([&] {
        shelfEarly |= active("/Canvas/PromoShelf") && C::BackImages->size() < 3;
        iconEarly |= active("/Canvas/PromoIcon") && C::IconImages->size() < 3;
        return CrossPromoDataCall::InterstitialAdsCP.get();
    }));
    EXPECT_FALSE(shelfEarly);
    EXPECT_FALSE(iconEarly);
    EXPECT_TRUE(active("/Canvas/PromoShelf"));
    EXPECT_TRUE(active("/Canvas/PromoIcon"));
    SceneObject* content = h->find("/Canvas/PromoShelf/Scroll/Viewport/Content");
    ASSERT_TRUE(runUntil([&] { return content->childCount() == 3; })) << "the list, from the menu's catalogue";
    h->seconds(2.5);  // the icon button's first change
    EXPECT_EQ(h->find("/Canvas/PromoIcon")->get<ui::Image>()->sprite.name.rfind("picture/", 0), 0u);
    ASSERT_TRUE(h->tap("/Canvas/PromoIcon"));
    ASSERT_FALSE(h->openedLinks().empty());
}

}  // namespace
