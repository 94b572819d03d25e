// The cross-promotion feed on the real main menu against the local server:
// the catalogue and its log lines, the banner list, the icon button, the
// interstitial, later visits and failed fetches.
#include "crosspromo/PromoFixture.h"

#include "crosspromo/CallForData.h"
#include "crosspromo/Zelk_Ads.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

using namespace mecha;
using Catalogue = CallForData::parseJSON;

namespace {

// Follows the feed on the main menu from download to taps: the catalogue fills, the panel and
// buttons switch on, and a tap opens the store page of the game shown. The tests load the scene,
// poll feedReady and sometimes listBuilt, then compare widgets with the catalogue by index. The
// catalogue and the Fetched flag are statics that survive a scene load, which is what the
// later-visit tests rely on. Requests are counted on the local server and steps by their log
// lines, so repeated work shows up as a higher count.
struct CrossPromoMenu : test::PromoFixture {
    // The three picture lists finish independently, so all three signs are needed: the flag for
    // the interstitials, CPShort for the icons and CrossPromo for the banners.
    bool feedReady() { return CallForData::InterstitialAdsCP && active("/Canvas/CPShort") && active("/Canvas/CrossPromo"); }
    static constexpr const char* kContent = "/Canvas/CrossPromo/Box/Scroll/Viewport/Content";
    // The list is built one banner request at a time after the panel shows.
    bool listBuilt(size_t n) {
        SceneObject* c = h->find(kContent);
        // A missing content object or a wrong count gives false and not a failure, so this can be
        // polled while the list is still growing.
        if (!c || c->childCount() != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (c->child(i)->get<ui::Image>()->sprite.name.rfind("picture/", 0) != 0) return false;
        return true;
    }
};

TEST_F(CrossPromoMenu, FeedFillsTheCatalogueAndSwitchesTheElementsOn) {
    ASSERT_TRUE(h->load("MainMenu"));
    EXPECT_FALSE(active("/Canvas/CrossPromo")) << "nothing is shown while the feed downloads";
    ASSERT_TRUE(runUntil([&] { return feedReady(); }));
    ASSERT_TRUE(CallForData::Fetched);

    // Our own entry is second in the sample feed; the three others are listed in feed order.
    EXPECT_EQ(Catalogue::title, "Mecha Studio Games");
    // These are pointers that stay null until a feed is accepted, so they are asserted before the
    // lines below dereference them.
    ASSERT_TRUE(Catalogue::link && Catalogue::GameName && Catalogue::icon);
    std::vector<std::string> links, names;
    for (int i = 0; i < 3; ++i) links.push_back(promo::PromoServer::storeLink(i)), names.push_back(promo::PromoServer::gameName(i));
    EXPECT_EQ(*Catalogue::link, links);
    EXPECT_EQ(*Catalogue::GameName, names);
    EXPECT_EQ(Catalogue::icon->at(2), server->url() + "/img/icon/2.png");
    EXPECT_EQ(Catalogue::BackImages->size(), 3u);
    EXPECT_EQ(Catalogue::IconImages->size(), 3u);
    EXPECT_EQ(Catalogue::InterStitialImage->size(), 3u);
    // Switches given as text ("1", "0") and as a number (1).
    EXPECT_EQ(CallForData::Banner, 1);
    EXPECT_EQ(CallForData::interstitial, 1);
    EXPECT_EQ(CallForData::slider, 0);

    EXPECT_EQ(logCount("Fetching data"), 1);
    EXPECT_EQ(logCount("Process Data"), 1);
    // Three passes walk the feed, one per kind of picture. Each skips our own entry once, giving 3
    // skips, and adds the three other games, giving 3 x 3 = 9 additions.
    EXPECT_EQ(logCount("Skip Data"), 3);
    EXPECT_EQ(logCount("ADD Data"), 9);
    EXPECT_EQ(logCount("ConvertTospriteCall"), 3);
    EXPECT_EQ(logCount("ConvertTosprite"), 1);
    EXPECT_EQ(logCount("ConvertTospriteBackImage"), 2);
    EXPECT_EQ(logCount("Scroller Turn on"), 1);
    EXPECT_EQ(server->hits("/games/getjson"), 1);

    // The list: buttons "0", "1", "2" with the banners in feed order; a tap opens that game's page.
    ASSERT_TRUE(runUntil([&] { return listBuilt(3); }));
    SceneObject* content = h->find(kContent);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(content->child(i)->name(), std::to_string(i));
        EXPECT_EQ(content->child(i)->get<ui::Image>()->sprite.name, Catalogue::BackImages->at(i).name);
    }
    ASSERT_TRUE(runUntil([&] { return !active(paths::MainMenu::kLoadingCover); })) << "the first visit's cover is over everything";
    h->frames(1);  // the list lays out after the frame's updates
    // Our own entry sits second in the feed, so game 1 is the third entry there. Button "1"
    // opening storeLink(1) shows that skipping ourselves does not shift buttons against links.
    ASSERT_TRUE(h->tap(std::string(kContent) + "/1"));
    ASSERT_EQ(h->openedLinks().size(), 1u);
    EXPECT_EQ(h->openedLinks().back(), promo::PromoServer::storeLink(1));
}

TEST_F(CrossPromoMenu, ALaterVisitSendsNothingAndShowsTheElementsAtOnce) {
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return feedReady(); }));
    EXPECT_FALSE(active("/Canvas/Featured")) << "decided at start, before the feed was in";
    ASSERT_TRUE(runUntil([&] { return listBuilt(3); }));
    // Taken after the first list is built, so that its paced banner requests are already in the
    // total and the later difference belongs to the second visit alone.
    int requests = server->totalHits();

    ASSERT_TRUE(h->load("MainMenu"));
    h->frames(1);
    EXPECT_TRUE(active("/Canvas/CPShort"));
    EXPECT_TRUE(active("/Canvas/CrossPromo"));
    EXPECT_TRUE(active("/Canvas/Featured"));
    EXPECT_EQ(logCount("Fetching data"), 1);
    EXPECT_EQ(server->hits("/games/getjson"), 1);
    // The new list paces itself on the banner addresses again, but the feed is not asked for.
    ASSERT_TRUE(runUntil([&] { return listBuilt(3); }));
    // Three more requests, one per banner in the new list. A repeated feed or icon download would
    // push the total higher.
    EXPECT_EQ(server->totalHits(), requests + 3);
}

TEST_F(CrossPromoMenu, AFailedFetchIsFetchedAgainOnTheNextVisit) {
    pointAt("/error");
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return logged("ERROR: 500 Internal Server Error"); }));
    EXPECT_FALSE(CallForData::Fetched);
    EXPECT_FALSE(active("/Canvas/CPShort"));
    EXPECT_FALSE(active("/Canvas/CrossPromo"));
    EXPECT_FALSE(Catalogue::link) << "the catalogue stays absent";

    pointAt("");
    // The failed run left Fetched false, so this load starts a second fetch, where a load after a
    // success would skip it.
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return feedReady(); }));
    EXPECT_EQ(logCount("Fetching data"), 2);
    EXPECT_TRUE(CallForData::Fetched);
}

TEST_F(CrossPromoMenu, PicturesThatFailToDecodeKeepTheListsAligned) {
    pointAt("/images-missing");
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return feedReady(); }));
    // A picture that fails still takes its slot, because pictures and links are matched by index.
    // If the picture of game 0 were dropped, the picture of game 1 would sit beside the link of
    // game 0.
    EXPECT_EQ(Catalogue::BackImages->size(), Catalogue::BackImageLink->size());
    EXPECT_EQ(Catalogue::IconImages->size(), Catalogue::link->size());
    EXPECT_EQ(Catalogue::InterStitialImage->size(), 3u);
}

TEST_F(CrossPromoMenu, TheBannerChainWaitsForItsWholeList) {
    startServer({.games = 2});
    ASSERT_TRUE(h->load("MainMenu"));
    int bannersWhenShown = -1;
    ASSERT_TRUE(runUntil([&] {
        // The hits are sampled once, on the first poll that sees the panel, with -1 meaning not
        // seen yet. A later sample could be higher, since building the list requests the banner
        // addresses again.
        if (active("/Canvas/CrossPromo") && bannersWhenShown < 0)
            bannersWhenShown = server->hits("/img/banner/0.png") + server->hits("/img/banner/1.png");
        return bannersWhenShown >= 0;
    }));
    EXPECT_EQ(bannersWhenShown, 2) << "the panel turns on after exactly two banner downloads";
}

TEST_F(CrossPromoMenu, AFeedListingOnlyUsShowsEmptyElements) {
    pointAt("/ownonly");
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return feedReady(); }));
    // The list is present but empty, unlike after a refused feed, where the pointer is null. The
    // switches come from our own entry, so slider is still set.
    EXPECT_TRUE(Catalogue::link->empty());
    EXPECT_EQ(CallForData::slider, 1);
    h->find("/Canvas/Interstitial")->get<Zelk_Ads>()->ShowInterstitial();
    EXPECT_FALSE(active("/Canvas/Interstitial/Panel")) << "nothing to advertise";
}

TEST_F(CrossPromoMenu, InterstitialAdvertisesEachGameInTurnAndItsCloseButtonWaits) {
    ASSERT_TRUE(h->load("MainMenu"));
    auto* ads = h->find("/Canvas/Interstitial")->get<Zelk_Ads>();
    ads->ShowInterstitial();
    // The counter must not move on a refused request, or the first interstitial shown would not be
    // game 0.
    EXPECT_EQ(ads->count, 0) << "before the pictures are in, a request changes nothing";
    EXPECT_FALSE(active("/Canvas/Interstitial/Panel"));
    ASSERT_TRUE(runUntil([&] { return feedReady(); }));
    h->seconds(3);  // the first visit's loading cover

    // The menu's button, on a later visit.
    ASSERT_TRUE(h->load("MainMenu"));
    h->frames(2);
    ASSERT_TRUE(h->tap(paths::MainMenu::kCrossPromoClose)) << "the banner panel comes up first";
    // Loading the scene again replaced its objects, so the pointer found before the load must not
    // be used any longer.
    ads = h->find("/Canvas/Interstitial")->get<Zelk_Ads>();
    // Four rounds over three games show the wrap: round 3 is game 0 again, and 3 % 3 = 0 picks the
    // matching picture below.
    const std::string order[] = {promo::PromoServer::gameName(0), promo::PromoServer::gameName(1),
                                 promo::PromoServer::gameName(2), promo::PromoServer::gameName(0)};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(h->tap("/Canvas/Featured"));
        EXPECT_TRUE(active("/Canvas/Interstitial/Panel"));
        EXPECT_EQ(h->text("/Canvas/Interstitial/Panel/Name"), order[k]);
        EXPECT_EQ(h->find("/Canvas/Interstitial/Panel/Picture")->get<ui::Image>()->sprite.name,
                  Catalogue::InterStitialImage->at(k % 3).name);
        // The two waits bracket the 2-second delay: at 1.9 seconds the button must be hidden, at
        // 2.1 seconds it must be up.
        h->seconds(1.9);
        EXPECT_FALSE(active(paths::MainMenu::kPanelClose)) << "the close button comes up 2 seconds later";
        h->seconds(0.2);
        ASSERT_TRUE(active(paths::MainMenu::kPanelClose));
        if (k == 1) {
            ASSERT_TRUE(h->tap(paths::MainMenu::kInstall));
            EXPECT_EQ(h->openedLinks().back(), promo::PromoServer::storeLink(1)) << "the game on show, not the next";
        } else {
            ASSERT_TRUE(h->tap(paths::MainMenu::kPanelClose));
        }
        EXPECT_FALSE(active("/Canvas/Interstitial/Panel"));
        // The close button has to go away with the panel, also after Install, or the next round
        // would find it up before its delay.
        EXPECT_FALSE(active(paths::MainMenu::kPanelClose));
    }
}

TEST_F(CrossPromoMenu, TheIconButtonCyclesAndOpensTheGameOnShow) {
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return feedReady(); }));
    auto* img = h->find("/Canvas/CPShort")->get<ui::Image>();
    // Waiting for the first icon fixes the start of the cycle, so that 2 seconds later the second
    // icon is due.
    ASSERT_TRUE(runUntil([&] { return img->sprite.name == Catalogue::IconImages->at(0).name; }));
    h->seconds(2);
    EXPECT_EQ(img->sprite.name, Catalogue::IconImages->at(1).name);
    ASSERT_TRUE(runUntil([&] { return !active(paths::MainMenu::kLoadingCover); }));
    ASSERT_TRUE(h->tap(paths::MainMenu::kCrossPromoClose));
    ASSERT_TRUE(h->tap("/Canvas/CPShort"));
    EXPECT_EQ(h->openedLinks().back(), promo::PromoServer::storeLink(1));
}

}  // namespace
