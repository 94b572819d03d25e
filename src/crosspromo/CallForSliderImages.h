#pragma once
// A slider panel's own copy of the feed: the banners only, into a catalogue of
// its own that nobody else reads; when they are all converted the slider shows
// and the scroll list (which draws from CallForData's catalogue) is switched on.
#include "crosspromo/Promo.h"

namespace mecha {

class CallForSliderImages final : public crosspromo::FeedComponent {
public:
    struct parseJSON {
        static std::string title;
        static crosspromo::Pictures BackImages;
        static crosspromo::Addresses BackImageLink;
    };
    static bool Fetched;

    ObjectRef CrossPromotionSlider;
    ObjectRef JsonHandlerScript;
    std::string CurrentAppPackageName;
    std::string PromoServer;  // as CallForData's
    bool DataDone = false;

    void start() override;
    Sequence FetchData();
    bool Processjson(const std::string& jsonString);
    Sequence CallConvertToSprite();
    Sequence ConvertToSpriteBackImage();

    static void describe(Fields<CallForSliderImages>& f) {
        f.field("CrossPromotionSlider", &CallForSliderImages::CrossPromotionSlider)
            .field("JsonHandlerScript", &CallForSliderImages::JsonHandlerScript)
            .field("CurrentAppPackageName", &CallForSliderImages::CurrentAppPackageName)
            .field("PromoServer", &CallForSliderImages::PromoServer);
    }
};

}  // namespace mecha
