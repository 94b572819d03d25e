#include "crosspromo/CallForSliderImages.h"

#include "crosspromo/Feed.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/scene/ProcessState.h"

namespace mecha {

using namespace crosspromo;

std::string CallForSliderImages::parseJSON::title;
Pictures CallForSliderImages::parseJSON::BackImages;
Addresses CallForSliderImages::parseJSON::BackImageLink;
bool CallForSliderImages::Fetched = false;

namespace {
const bool g_registered = [] {
    processstate::onReset([] {
        CallForSliderImages::parseJSON::title.clear();
        CallForSliderImages::parseJSON::BackImages.reset();
        CallForSliderImages::parseJSON::BackImageLink.reset();
        CallForSliderImages::Fetched = false;
    });
    return true;
}();
}  // namespace

void CallForSliderImages::start() {
    DataDone = false;
    if (!Fetched) {
        startSequence(FetchData());
        return;
    }
    show(CrossPromotionSlider, true);
    enableScrollHandler(JsonHandlerScript);
}

Sequence CallForSliderImages::FetchData() {
    logLine("Fetching data");
    net::Response r = co_await net::http().getText(promoServer(PromoServer) + "/games/getjson");
    if (!r.ok()) {
        logLine("ERROR: " + r.error);
        show(CrossPromotionSlider, false);
        co_return;
    }
    if (Processjson(r.body)) Fetched = true;
}

bool CallForSliderImages::Processjson(const std::string& jsonString) {
    logLine("Process Data");
    FeedDocument doc = readFeedDocument(jsonString);
    if (!doc.ok()) {
        logLine("ERROR: feed: " + doc.error);
        return false;
    }
    jsonvale = doc.value;
    parseJSON::title = doc.title;
    parseJSON::BackImageLink.emplace();
    parseJSON::BackImages.emplace();
    FeedPass banners = readFeedPass(doc, CurrentAppPackageName, {"image"});
    for (bool own : banners.own) logLine(own ? "Skip Data" : "ADD Data");
    *parseJSON::BackImageLink = banners.values[0];
    if (!banners.ok()) {
        logLine("ERROR: feed: " + banners.error);
        return false;
    }
    DataDone = true;
    startSequence(CallConvertToSprite());
    return true;
}

Sequence CallForSliderImages::CallConvertToSprite() {
    logLine("ConvertTospriteCall");
    co_await until([this] { return DataDone; });
    startSequence(ConvertToSpriteBackImage());
}

Sequence CallForSliderImages::ConvertToSpriteBackImage() {
    return downloadChain("ConvertTospriteBackImage", &parseJSON::BackImageLink, &parseJSON::BackImageLink,
                         &parseJSON::BackImages, kBannerFit, [this] {
                             logLine("Scroller Turn on");
                             show(CrossPromotionSlider, true);
                             enableScrollHandler(JsonHandlerScript);
                         });
}

}  // namespace mecha
