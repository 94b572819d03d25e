#pragma once
// The promotion button fed by the alternate feed, a small document on a JSON
// hosting service: when the device has a network (at start, or 2 seconds
// later), the feed and its icons are downloaded one after the other and the
// first icon goes on the button (the object tagged "CPButton"); a tap opens
// the matching store page.
#include <memory>

#include "crosspromo/Promo.h"

namespace mecha {

// One processed alternate feed.
class parseJSON1 {
public:
    std::string title;
    std::vector<std::string> icon;
    std::vector<std::string> link;
    std::vector<ui::SpriteRef> sprite;
};

class JsonOffline final : public Component {
public:
    int32_t count = 0;       // index of the icon being downloaded
    int32_t countlocal = 0;  // icons put on the button so far
    std::shared_ptr<parseJSON1> parsejson;
    bool DataLoaded = false;  // the feed download has been started
    // The JSON-document host ("https://host"); --json-host overrides it.
    std::string JsonHost;

    void start() override;
    Sequence CheckForData();
    Sequence getData();
    void Processjson(const std::string& jsonString);
    void processDocument(crosspromo::FeedDocument doc);
    Sequence loadCrossPromotion();
    Sequence populateData();
    void CrossPromotionClick();

    static void describe(Fields<JsonOffline>& f) {
        f.field("JsonHost", &JsonOffline::JsonHost).action("CrossPromotionClick", &JsonOffline::CrossPromotionClick);
    }
};

}  // namespace mecha
