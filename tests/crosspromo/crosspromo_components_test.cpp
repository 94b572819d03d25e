// The cross-promotion components that scenes may carry beside the main menu's
// feed, each on a small scene of its own against the local server: the icon
// cycle, the alternate feed and its network checks, the slider feed, the
// one-at-a-time feed, the entry point that needs a fetched feed, and the
// scroll follow.
#include "crosspromo/PromoFixture.h"

#include "crosspromo/AutoScrollVertical.h"
#include "crosspromo/CallForData.h"
#include "crosspromo/CallForSliderImages.h"
#include "crosspromo/CrossPromoDataCall.h"
#include "crosspromo/JsonConvert.h"
#include "crosspromo/JsonOffline.h"
#include "crosspromo/JsonScrollHandler.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Pointer.h"

using namespace mecha;

namespace {

struct CrossPromoParts : test::PromoFixture {
    // Places objects written inline into the running scene (templates come from the game's assets).
    void place(const std::string& objects) {
        auto data = compileSceneText(h->engine().assetDir(), "inline.json", "{\"objects\": " + objects + "}", false);
        ASSERT_TRUE(data);
        h->engine().bringToLife(instantiateData(h->engine(), *data, nullptr, nullptr));
    }
    // No scene is loaded: the placed objects are all there is (a loading
    // screen would move on to the next scene under the test's feet).
    void emptyScene() {}
    void clearScene() {
        for (SceneObject* o : h->engine().roots()) h->engine().destroy(o);
        h->frames(1);
    }
    // The canvas with a promotion button (tagged CPButton) and the objects given.
    std::string canvas(const std::string& children) {
        return R"([{"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Button", "tag": "CPButton", "components": [{"type": "RectTransform", "sizeDelta": [150, 150]},
             {"type": "Image", "sprite": "panel"}, {"type": "Button"}]})" +
               (children.empty() ? "" : ", " + children) + "]}]";
    }
    std::string buttonSprite() { return h->find("/UI/Button")->get<ui::Image>()->sprite.name; }
    // Fills the main catalogue with n icons, as a processed feed and its icon chain would.
    static void catalogueWithIcons(int n) {
        using C = CallForData::parseJSON;
        C::icon.emplace();
        C::link.emplace();
        C::IconImages.emplace();
        for (int i = 0; i < n; ++i) {
            C::icon->push_back("icon" + std::to_string(i));
            C::link->push_back(promo::PromoServer::storeLink(i));
            C::IconImages->push_back({i % 2 ? "star" : "heart"});
        }
        C::IconImages->back() = {"coin"};
    }
};

TEST_F(CrossPromoParts, JsonConvertShowsEachIconInTurnEveryTwoSeconds) {
    emptyScene();
    catalogueWithIcons(3);
    place(canvas(R"({"name": "Cycler", "components": [{"type": "JsonConvert"}]})"));
    using C = CallForData::parseJSON;
    auto* cycle = h->find("/UI/Cycler")->get<JsonConvert>();
    const std::string first = buttonSprite();
    struct Tick {
        double at;
        size_t icon;
    } ticks[] = {{2, 0}, {4, 1}, {6, 2}, {8, 0}};
    double t = 0;
    for (auto& k : ticks) {
        h->seconds(k.at - t - 0.05);
        EXPECT_EQ(buttonSprite(), k.at == 2 ? first : C::IconImages->at((k.icon + 2) % 3).name) << "before " << k.at;
        h->seconds(0.1);
        t = k.at + 0.05;
        EXPECT_EQ(buttonSprite(), C::IconImages->at(k.icon).name) << "at " << k.at;
        EXPECT_EQ(cycle->CurrenLink, C::link->at(k.icon));
        if (k.at == 4) {
            h->seconds(1);  // a tap at 5 seconds opens the game on show
            t += 1;
            cycle->CrossPromotionClick();
            EXPECT_EQ(h->openedLinks().back(), promo::PromoServer::storeLink(1));
        }
    }
}

TEST_F(CrossPromoParts, JsonConvertWithoutACatalogueChangesNothing) {
    emptyScene();
    place(canvas(R"({"name": "Cycler", "components": [{"type": "JsonConvert"}]})"));
    h->seconds(4.1);
    EXPECT_EQ(buttonSprite(), "panel");
    h->find("/UI/Cycler")->get<JsonConvert>()->CrossPromotionClick();
    EXPECT_TRUE(h->openedLinks().empty());
}

TEST_F(CrossPromoParts, JsonOfflineDownloadsTheAlternateFeedAndShowsTheFirstIcon) {
    emptyScene();
    net::setNetworkReachableForTests(1);
    place(canvas(R"({"name": "Offline", "components": [{"type": "JsonOffline", "JsonHost": "https://nowhere.example"}]})"));
    auto* off = h->find("/UI/Offline")->get<JsonOffline>();
    h->frames(1);
    EXPECT_TRUE(off->DataLoaded);
    ASSERT_TRUE(runUntil([&] { return off->parsejson != nullptr; }));
    EXPECT_EQ(logCount("inGetData"), 1);
    EXPECT_EQ(logCount("ProcessJSON"), 1);
    EXPECT_EQ(server->hits("/things/bJK7.json"), 1);
    EXPECT_EQ(off->parsejson->title, "Mecha Studio Picks");
    EXPECT_EQ(off->parsejson->link.size(), 3u) << "every entry is listed";

    off->CrossPromotionClick();  // before any icon is on show: the first game
    EXPECT_EQ(h->openedLinks().back(), promo::PromoServer::storeLink(0));

    ASSERT_TRUE(runUntil([&] { return off->parsejson->sprite.size() == 3; }));
    EXPECT_EQ(buttonSprite(), "panel") << "the first icon goes up 3 seconds after the last download";
    h->seconds(2.9);
    EXPECT_EQ(buttonSprite(), "panel");
    h->seconds(0.2);
    EXPECT_EQ(buttonSprite(), off->parsejson->sprite[0].name);
    EXPECT_EQ(off->countlocal, 1);
    off->CrossPromotionClick();
    EXPECT_EQ(h->openedLinks().back(), promo::PromoServer::storeLink(0));
}

TEST_F(CrossPromoParts, JsonOfflineLooksForTheNetworkTwice) {
    struct Case {
        double backAfter;  // seconds without a network after start
        int downloads;
    } cases[] = {{1.0, 1}, {3.0, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.backAfter);
        freshRun();
        emptyScene();
        net::setNetworkReachableForTests(0);
        place(canvas(R"({"name": "Offline", "components": [{"type": "JsonOffline"}]})"));
        auto* off = h->find("/UI/Offline")->get<JsonOffline>();
        EXPECT_FALSE(off->DataLoaded);
        h->seconds(c.backAfter);
        net::setNetworkReachableForTests(1);
        h->seconds(4.5 - c.backAfter);
        ASSERT_TRUE(runUntil([&] { return server->hits("/things/bJK7.json") >= c.downloads; }));
        runFor(0.2);
        EXPECT_EQ(server->hits("/things/bJK7.json"), c.downloads);
        EXPECT_EQ(off->DataLoaded, c.downloads == 1);
        server = std::make_unique<promo::PromoServer>();
        ASSERT_TRUE(server->start());
        pointAt("");
    }
}

TEST_F(CrossPromoParts, JsonOfflineFailuresLeaveTheButtonAlone) {
    for (std::string prefix : {"/error", "/malformed", "/images-reset"}) {
        SCOPED_TRACE(prefix);
        freshRun();
        emptyScene();
        net::setNetworkReachableForTests(1);
        pointAt(prefix);
        place(canvas(R"({"name": "Offline", "components": [{"type": "JsonOffline"}]})"));
        ASSERT_TRUE(runUntil([&] { return logged("ERROR: ") || logCount("ProcessJSON") == 1; }));
        runFor(prefix == "/images-reset" ? 1.0 : 0.1);
        h->seconds(4);
        EXPECT_EQ(buttonSprite(), "panel");
    }
}

TEST_F(CrossPromoParts, SliderFeedAloneDownloadsItsBannersAndLeavesTheListEmpty) {
    emptyScene();
    place(canvas(R"(
        {"name": "Slider", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "List", "components": [{"type": "RectTransform"}]},
        {"name": "Feed", "components": [
            {"type": "CallForSliderImages", "CrossPromotionSlider": "/UI/Slider", "JsonHandlerScript": "/UI/Feed",
             "CurrentAppPackageName": "com.mechacity.robot"},
            {"type": "JsonScrollHandler", "enabled": false, "ScrollViewContent": "/UI/List",
             "Button_instantiate": "PromoBanner"}]})"));
    ASSERT_TRUE(runUntil([&] { return active("/UI/Slider"); }));
    EXPECT_TRUE(CallForSliderImages::Fetched);
    EXPECT_EQ(CallForSliderImages::parseJSON::BackImages->size(), 3u);
    EXPECT_EQ(logCount("Skip Data"), 1);
    EXPECT_EQ(logCount("ADD Data"), 3);
    EXPECT_EQ(logCount("Scroller Turn on"), 1);
    EXPECT_FALSE(CallForData::Fetched) << "the catalogues are separate";
    EXPECT_TRUE(h->find("/UI/Feed")->get<JsonScrollHandler>()->enabled());
    h->frames(5);
    EXPECT_EQ(h->find("/UI/List")->childCount(), 0u) << "the list draws from the main catalogue, still absent";
}

TEST_F(CrossPromoParts, OneAtATimeFeedShowsEachElementWhenItsPicturesAreIn) {
    emptyScene();
    // Both elements hidden until the feed switches them on.
    const char* screen = R"(
        {"name": "Scroller", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "Icon", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "Feed", "components": [
            {"type": "CrossPromoDataCall", "CPShort": "/UI/Icon", "CrossPromotionScroller": "/UI/Scroller",
             "JSONHandler": "/UI/Feed", "CurrentAppPackageName": "com.mechacity.robot"}]})";
    place(canvas(screen));
    using C = CrossPromoDataCall::parseJSON;
    bool scrollerBeforeBanners = false, iconBeforeIcons = false;
    ASSERT_TRUE(runUntil([&] {
        scrollerBeforeBanners |= active("/UI/Scroller") && C::BackImages->size() < 3;
        iconBeforeIcons |= active("/UI/Icon") && C::IconImages->size() < 3;
        return CrossPromoDataCall::InterstitialAdsCP.get();
    }));
    EXPECT_FALSE(scrollerBeforeBanners);
    EXPECT_FALSE(iconBeforeIcons);
    EXPECT_TRUE(active("/UI/Scroller"));
    EXPECT_TRUE(active("/UI/Icon"));
    EXPECT_EQ(C::InterStitialImage->size(), 3u);
    EXPECT_EQ(logCount("Fetching data"), 0);
    EXPECT_EQ(logCount("Skip Data"), 1) << "only the full-screen stage logs its entries";
    EXPECT_EQ(logCount("ConvertTospriteBackImage"), 1);
    EXPECT_TRUE(logged("[picture/")) << "the banner stage logs its list after each picture";
    EXPECT_FALSE(CallForData::InterstitialAdsCP);

    // A later visit: shown at once, nothing fetched, and its own catalogue emptied.
    clearScene();
    int hits = server->totalHits();
    place(canvas(screen));
    h->frames(2);
    EXPECT_TRUE(active("/UI/Scroller"));
    EXPECT_TRUE(C::BackImages->empty());
    EXPECT_EQ(server->totalHits(), hits);
}

TEST_F(CrossPromoParts, CheckCPonDecidesOnceAtStart) {
    emptyScene();
    place(canvas(R"({"name": "Entry", "components": [{"type": "RectTransform"}]},
                    {"name": "Check", "components": [{"type": "CheckCPon", "Crosspromotional": "/UI/Entry"}]})"));
    h->frames(1);
    EXPECT_FALSE(active("/UI/Entry"));
    CallForData::Fetched = true;
    h->frames(5);
    EXPECT_FALSE(active("/UI/Entry")) << "a fetch later in the same scene does not show it";
    place(R"([{"name": "Entry2", "active": false}, {"name": "Check2", "components": [{"type": "CheckCPon", "Crosspromotional": "/Entry2"}]}])");
    h->frames(1);
    EXPECT_TRUE(active("/Entry2"));
}

TEST_F(CrossPromoParts, AutoScrollVerticalFollowsTheSelectedItem) {
    emptyScene();
    // A 400-high view over a 1000-high list of ten 100-high items, at the top.
    std::string items;
    for (int i = 0; i < 10; ++i)
        items += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                 R"(", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}, {"type": "Image"}, {"type": "Button"}]})";
    place(R"([{"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]},
            {"type": "ScrollRect", "content": "/UI/View/Content", "horizontal": false}, {"type": "AutoScrollVertical"}],
         "children": [{"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]},
            {"type": "VerticalLayoutGroup"}], "children": [)" + items + "]}]}]}]");
    h->frames(2);
    auto* view = h->find("/UI/View")->get<ui::ScrollRect>();
    ASSERT_NEAR(view->normalizedPosition.y, 1, 1e-4);
    h->find("/UI/View")->get<AutoScrollVertical>()->setEnabled(false);  // one step at a time below

    auto* follow = h->find("/UI/View")->get<AutoScrollVertical>();
    ui::setSelected(h->find("/UI/View/Content/Item1"));  // inside the visible band
    follow->OnUpdateSelected();
    EXPECT_NEAR(view->normalizedPosition.y, 1, 1e-4);

    ui::setSelected(h->find("/UI/View/Content/Item8"));  // below it: 0.2 of the way each step
    float before = view->normalizedPosition.y;
    follow->OnUpdateSelected();
    // From the list's middle item 8 spans [-400, -300]; the band at the top is
    // [100, 500]: the band's lower edge goes to -500, which is position 0.
    EXPECT_NEAR(view->normalizedPosition.y, before + (0 - before) * 0.2f, 1e-3);
    // It stops once the item is inside the band (its lower edge at or below -400).
    for (int i = 0; i < 60; ++i) follow->OnUpdateSelected();
    const float settled = view->normalizedPosition.y;
    EXPECT_LE(600 * settled - 500, -400 + 1e-3);
    EXPECT_GT(settled, 0.1f);

    ui::setSelected(h->find("/UI/View/Content/Item1"));  // above the band now: towards the top
    follow->OnUpdateSelected();
    EXPECT_NEAR(view->normalizedPosition.y, settled + (1 - settled) * 0.2f, 1e-3);

    ui::setSelected(h->find("/UI/View"));  // not an item of the list
    before = view->normalizedPosition.y;
    follow->OnUpdateSelected();
    EXPECT_EQ(view->normalizedPosition.y, before);
}

}  // namespace
