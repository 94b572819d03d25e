/*
 * Fills the process-wide catalogue from a downloaded feed and sets off the picture downloads.
 * start begins FetchData or, once Fetched is set, shows the elements at once. The feed body
 * reaches Processjson, which reads icons, banners and full-screen entries in that order and stops
 * at the first pass that fails, keeping what earlier passes stored and started. Each good pass
 * raises a flag and starts a sequence that waits on one of these flags before its download chain
 * begins.
 */
#include "crosspromo/CallForData.h"

#include "crosspromo/Feed.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/scene/ProcessState.h"

namespace mecha {

using namespace crosspromo;

namespace {
// The bool exists so that its initialiser runs at program start and registers the clearing. The
// catalogue is static and belongs to no single component.
const bool g_dataReset = [] {
    processstate::onReset(CallForData::parseJSON::clear);
    return true;
}();
}  // namespace

void CallForData::start() {
    DataDone = false;
    if (!Fetched) {
        startSequence(FetchData());
        return;
    }
    show(CPShort, true);
    show(CrossPromotionScroller, true);
    enableScrollHandler(JSONHandler);
}

Sequence CallForData::FetchData() {
    return fetchFeed("Fetching data", PromoServer, CurrentAppPackageName, &Fetched, [this](const std::string& body) { return Processjson(body); },
                     [this] {
                         show(CPShort, false);
                         show(CrossPromotionScroller, false);
                     });
}

bool CallForData::Processjson(const std::string& jsonString) {
    FeedDocument doc = readFeed("Process Data", jsonString, CurrentAppPackageName, parseJSON::title);
    if (!doc.ok()) return false;
    // An unreadable feed has already returned, so it leaves the old lists alone. This has to
    // precede the assignments through * below, as the lists are absent until a first feed is
    // processed.
    parseJSON::emptyLists();

    FeedPass icons = readFeedPass(doc, CurrentAppPackageName, {"icon", "linkofgame"}, /*readSwitches=*/true);
    logPass(icons, true, /*tellSkipped=*/true);
    *parseJSON::icon = icons.values[0];
    *parseJSON::link = icons.values[1];
    if (icons.switches) {
        Banner = icons.switches->banner;
        interstitial = icons.switches->interstitial;
        slider = icons.switches->slider;
    }
    if (!icons.ok()) return false;
    IconImagesDone = true;
    // This sequence waits for BackImagesDone, which the banner pass below sets, and then runs the
    // banner chain. The icon chain is started only after that pass, so if the banners fail, this
    // call downloads no icons either.
    startSequence(CallConvertToSprite());

    FeedPass banners = readFeedPass(doc, CurrentAppPackageName, {"image"});
    logPass(banners);
    *parseJSON::BackImageLink = banners.values[0];
    if (!banners.ok()) return false;
    BackImagesDone = true;
    startSequence(CallIconConvertToSprite());

    FeedPass fulls = readFeedPass(doc, CurrentAppPackageName, {"fullimage", "GameName"});
    logPass(fulls);
    *parseJSON::InterStitialLink = fulls.values[0];
    *parseJSON::GameName = fulls.values[1];
    if (!fulls.ok()) return false;
    InterstitialImagesDone = true;
    startSequence(CallFullScreenConvertToSprite());
    return true;
}

Sequence CallForData::CallConvertToSprite() {
    return startWhenSet(&BackImagesDone, [this] { return ConvertToSpriteBackImage(); });
}

Sequence CallForData::CallIconConvertToSprite() {
    return startWhenSet(&IconImagesDone, [this] { return ConvertToSprite(); });
}

Sequence CallForData::CallFullScreenConvertToSprite() {
    return startWhenSet(&InterstitialImagesDone, [this] { return ConvertToSpriteInterstitial(); });
}

Sequence CallForData::ConvertToSpriteBackImage() {
    return downloadChain("ConvertTospriteBackImage", &parseJSON::BackImageLink, &parseJSON::BackImageLink,
                         &parseJSON::BackImages, kBannerFit, [this] {
                             logLine("Scroller Turn on");
                             show(CrossPromotionScroller, true);
                             enableScrollHandler(JSONHandler);
                         });
}

Sequence CallForData::ConvertToSprite() {
    return downloadChain("ConvertTosprite", &parseJSON::icon, &parseJSON::link, &parseJSON::IconImages, kIconFit,
                         [this] { show(CPShort, true); });
}

Sequence CallForData::ConvertToSpriteInterstitial() {
    return downloadChain("ConvertTospriteBackImage", &parseJSON::InterStitialLink, &parseJSON::InterStitialLink,
                         &parseJSON::InterStitialImage, kFullFit, [] { CallForData::InterstitialAdsCP = true; });
}

void CallForData::hidePanel() { show(CrossPromotionScroller, false); }

}  // namespace mecha
