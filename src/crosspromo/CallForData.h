#pragma once
// The cross-promotion feed on a menu screen: downloaded once per run from the
// studio's server, it fills the process-wide catalogue (names, store links,
// picture addresses), then three download chains, side by side, turn the icon,
// banner and full-screen addresses into pictures and switch on the elements
// that show them.
#include "crosspromo/Promo.h"

namespace mecha {

class CallForData final : public crosspromo::FeedComponent {
public:
    // The catalogue, for the run: lists absent until the first feed is processed,
    // index i of every list the same game.
    using parseJSON = crosspromo::FullCatalogue<CallForData>;

    // the feed was downloaded and processed in this run
    static inline ProcessValue<bool> Fetched{"CallForData.Fetched", false};
    // every full-screen picture is converted
    static inline ProcessValue<bool> InterstitialAdsCP{"CallForData.InterstitialAdsCP", false};
    static inline ProcessValue<int32_t> Banner{"CallForData.Banner", 0};
    static inline ProcessValue<int32_t> interstitial{"CallForData.interstitial", 0};
    static inline ProcessValue<int32_t> slider{"CallForData.slider", 0};

    ObjectRef CPShort;
    ObjectRef JSONHandler;
    ObjectRef CrossPromotionScroller;
    std::string CurrentAppPackageName;
    // The studio's cross-promotion server ("https://host"); --promo-server overrides it.
    std::string PromoServer;
    bool DataDone = false;
    bool IconImagesDone = false;
    bool BackImagesDone = false;
    bool InterstitialImagesDone = false;

    void start() override;
    Sequence FetchData();
    // False when the feed stopped being read (Fetched stays false).
    bool Processjson(const std::string& jsonString);
    Sequence CallConvertToSprite();
    Sequence CallIconConvertToSprite();
    Sequence CallFullScreenConvertToSprite();
    Sequence ConvertToSpriteBackImage();
    Sequence ConvertToSprite();
    Sequence ConvertToSpriteInterstitial();
    void hidePanel();

    static void describe(Fields<CallForData>& f) {
        f.field("CPShort", &CallForData::CPShort)
            .field("JSONHandler", &CallForData::JSONHandler)
            .field("CrossPromotionScroller", &CallForData::CrossPromotionScroller)
            .field("CurrentAppPackageName", &CallForData::CurrentAppPackageName)
            .field("PromoServer", &CallForData::PromoServer)
            .action("hidePanel", &CallForData::hidePanel);
    }
};

}  // namespace mecha
