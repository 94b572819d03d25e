/*
 * Fills a slider panel with the feed's banner pictures and shows it once they are ready. start()
 * shows it at once if Fetched is already set; otherwise FetchData passes the body to Processjson,
 * which fills the static catalogue, sets DataDone and starts the conversion gated on that flag.
 * The callback given to the download chain then shows the slider and enables the scroll handler.
 */
#include "crosspromo/CallForSliderImages.h"

#include "crosspromo/Feed.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/scene/ProcessState.h"

namespace mecha {

using namespace crosspromo;

namespace {
const bool g_sliderImagesReset = [] {
    processstate::onReset(CallForSliderImages::parseJSON::clear);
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
    return fetchFeed("Fetching data", PromoServer, CurrentAppPackageName, &Fetched, [this](const std::string& body) { return Processjson(body); },
                     [this] { show(CrossPromotionSlider, false); });
}

bool CallForSliderImages::Processjson(const std::string& jsonString) {
    FeedDocument doc = readFeed("Process Data", jsonString, CurrentAppPackageName, parseJSON::title);
    if (!doc.ok()) return false;
    // A feed that failed its checks has already returned, so it leaves the earlier lists alone.
    // Fresh lists here keep a second feed from adding to the first.
    parseJSON::BackImageLink.emplace();
    parseJSON::BackImages.emplace();
    FeedPass banners = readFeedPass(doc, CurrentAppPackageName, {"image"});
    *parseJSON::BackImageLink = banners.values[0];
    // On false the catalogue keeps the addresses read before the pass stopped, but DataDone is not
    // set and no download starts.
    if (!logPass(banners, true, /*tellSkipped=*/true)) return false;
    DataDone = true;
    startSequence(CallConvertToSprite());
    return true;
}

Sequence CallForSliderImages::CallConvertToSprite() {
    return startWhenSet(&DataDone, [this] { return ConvertToSpriteBackImage(); });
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
