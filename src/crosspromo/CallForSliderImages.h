#pragma once
// A slider panel's own copy of the feed: the banners only, into a catalogue of
// its own that nobody else reads; when they are all converted the slider shows
// and the scroll list (which draws from CallForData's catalogue) is switched on.
#include "crosspromo/Promo.h"

namespace mecha {

class CallForSliderImages final : public crosspromo::FeedComponent {
public:
    // The slider's own catalogue: absent until a feed is processed.
    struct parseJSON {
        static inline std::string title;
        static inline crosspromo::Pictures BackImages;
        static inline crosspromo::Addresses BackImageLink;
        // Back to app start.
        static void clear() {
            title.clear();
            BackImages.reset();
            BackImageLink.reset();
        }
    };
    static inline ProcessValue<bool> Fetched{"CallForSliderImages.Fetched", false};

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
