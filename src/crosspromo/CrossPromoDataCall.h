#pragma once
// The feed again, one download at a time: banners (then the scroll panel shows),
// icons (then the icon element shows), full-screen pictures (then its own
// interstitial flag is set), each stage read from the feed only when the one
// before has finished. Its catalogue is its own and is emptied at every start.
#include "crosspromo/Feed.h"
#include "crosspromo/Promo.h"

namespace mecha {

class CrossPromoDataCall final : public crosspromo::FeedComponent {
public:
    // Its own catalogue, read by no other component.
    using parseJSON = crosspromo::FullCatalogue<CrossPromoDataCall>;
    static inline ProcessValue<bool> Fetched{"CrossPromoDataCall.Fetched", false};
    static inline ProcessValue<bool> InterstitialAdsCP{"CrossPromoDataCall.InterstitialAdsCP", false};

    ObjectRef CPShort;
    ObjectRef JSONHandler;
    ObjectRef CrossPromotionScroller;
    std::string CurrentAppPackageName;
    std::string PromoServer;  // as CallForData's

    void start() override;
    Sequence FetchData();
    bool Processjson(const std::string& jsonString);
    bool ProcessDataForSlider();
    Sequence ConvertPromoImagesToSprite();
    void ProcessDataForIcon();
    Sequence ConvertIconImagesToSprite();
    void ProcessDataForIntersstitial();
    Sequence ConvertInterstitialToSprite();

    static void describe(Fields<CrossPromoDataCall>& f) {
        f.field("CPShort", &CrossPromoDataCall::CPShort)
            .field("JSONHandler", &CrossPromoDataCall::JSONHandler)
            .field("CrossPromotionScroller", &CrossPromoDataCall::CrossPromotionScroller)
            .field("CurrentAppPackageName", &CrossPromoDataCall::CurrentAppPackageName)
            .field("PromoServer", &CrossPromoDataCall::PromoServer);
    }

private:
    crosspromo::FeedDocument feed_;  // the document the later stages read
};

}  // namespace mecha
