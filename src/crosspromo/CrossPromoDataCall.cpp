/*
 * Loads the cross-promotion pictures in three chained stages that all read the one document kept
 * in feed_. Each ProcessData step copies its texts from feed_ into the static catalogue and starts
 * a download sequence, and a callback given to that sequence calls the next step. A step whose
 * pass fails starts no download, so the later stages do not run, while whatever earlier stages
 * showed stays on screen.
 */
#include "crosspromo/CrossPromoDataCall.h"

#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/scene/ProcessState.h"

namespace mecha {

using namespace crosspromo;
using Catalogue = CrossPromoDataCall::parseJSON;

namespace {
const bool g_catalogueReset = [] {
    processstate::onReset(Catalogue::clear);
    return true;
}();

// Adds to what is there rather than replacing it, and creates the list on first use. Texts read
// before a pass stopped are appended too, because callers append before they look at the result.
void append(Addresses& list, const std::vector<std::string>& values) {
    if (!list) list.emplace();
    list->insert(list->end(), values.begin(), values.end());
}
}  // namespace

void CrossPromoDataCall::start() {
    if (Fetched) {
        show(CPShort, true);
        show(CrossPromotionScroller, true);
        enableScrollHandler(JSONHandler);
    } else {
        startSequence(FetchData());
    }
    // A later visit in the same run thus keeps an empty catalogue of its own.
    Catalogue::emptyLists();
}

Sequence CrossPromoDataCall::FetchData() {
    return fetchFeed("", PromoServer, CurrentAppPackageName, &Fetched, [this](const std::string& body) { return Processjson(body); }, [this] {
        show(CPShort, false);
        show(CrossPromotionScroller, false);
    });
}

bool CrossPromoDataCall::Processjson(const std::string& jsonString) {
    // Kept in a member because the icon and full-screen stages read it from later callbacks, after
    // this call has returned.
    feed_ = readFeed("", jsonString, CurrentAppPackageName, Catalogue::title);
    return feed_.ok() && ProcessDataForSlider();
}

bool CrossPromoDataCall::ProcessDataForSlider() {
    // values follows the order of the keys asked for: [0] holds the images, [1] the links. An
    // entry adds to both or to neither, so after one feed the third listed game has its banner and
    // its link both at index 2.
    FeedPass pass = readFeedPass(feed_, CurrentAppPackageName, {"image", "linkofgame"});
    append(Catalogue::BackImageLink, pass.values[0]);
    append(Catalogue::link, pass.values[1]);
    if (!logPass(pass, /*entries=*/false, /*tellSkipped=*/true)) return false;
    startSequence(ConvertPromoImagesToSprite());
    return true;
}

Sequence CrossPromoDataCall::ConvertPromoImagesToSprite() {
    return downloadChain(
        "", &Catalogue::BackImageLink, &Catalogue::BackImageLink, &Catalogue::BackImages, kBannerFit,
        [this] {
            show(CrossPromotionScroller, true);
            enableScrollHandler(JSONHandler);
            ProcessDataForIcon();
        },
        [] { logLine(crosspromo::describe(Catalogue::BackImages)); });
}

void CrossPromoDataCall::ProcessDataForIcon() {
    // This pass walks the same entries in the same order as the banner pass, so equal indexes mean
    // the same game. An entry without an icon stops it here even though the banner pass accepted
    // that entry.
    FeedPass pass = readFeedPass(feed_, CurrentAppPackageName, {"icon"});
    append(Catalogue::icon, pass.values[0]);
    if (!logPass(pass, /*entries=*/false)) return;
    startSequence(ConvertIconImagesToSprite());
}

Sequence CrossPromoDataCall::ConvertIconImagesToSprite() {
    return downloadChain("", &Catalogue::icon, &Catalogue::link, &Catalogue::IconImages, kIconFit, [this] {
        show(CPShort, true);
        ProcessDataForIntersstitial();
    });
}

void CrossPromoDataCall::ProcessDataForIntersstitial() {
    FeedPass pass = readFeedPass(feed_, CurrentAppPackageName, {"fullimage", "GameName"});
    append(Catalogue::InterStitialLink, pass.values[0]);
    append(Catalogue::GameName, pass.values[1]);
    if (!logPass(pass)) return;
    startSequence(ConvertInterstitialToSprite());
}

Sequence CrossPromoDataCall::ConvertInterstitialToSprite() {
    // The callback captures nothing, since the flag is static and belongs to the class rather than
    // to this component.
    return downloadChain("ConvertTospriteBackImage", &Catalogue::InterStitialLink, &Catalogue::InterStitialLink,
                         &Catalogue::InterStitialImage, kFullFit, [] { CrossPromoDataCall::InterstitialAdsCP = true; });
}

}  // namespace mecha
