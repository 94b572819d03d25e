/*
 * Rotates the promotion button through CallForData's static lists, which it only reads. LoadOthers
 * sets picture and link together, so CrossPromotionClick opens the game last shown.
 */
#include "crosspromo/JsonConvert.h"

#include "crosspromo/CallForData.h"
#include "platform/native/Links.h"

namespace mecha {

using Catalogue = CallForData::parseJSON;

void JsonConvert::start() { startSequence(LoadOthers()); }

Sequence JsonConvert::LoadOthers() {
    // One icon change every 2 seconds for as long as the component lives.
    for (;;) {
        // Waiting comes first in the loop, so the continue below retries after two seconds instead
        // of spinning.
        co_await seconds(2);
        const bool usable = count >= 0 && Catalogue::icon && size_t(count) < Catalogue::icon->size() &&
                            Catalogue::IconImages && size_t(count) < Catalogue::IconImages->size() &&
                            Catalogue::link && size_t(count) < Catalogue::link->size();
        if (!usable) continue;
        crosspromo::showPicture(crosspromo::promotionButtonImage(), (*Catalogue::IconImages)[size_t(count)]);
        CurrenLink = (*Catalogue::link)[size_t(count)];
        // Wraps after the last icon: three icons give 0, 1, 2, 0.
        count = size_t(count) + 1 == Catalogue::icon->size() ? 0 : count + 1;
    }
}

void JsonConvert::CrossPromotionClick() {
    if (!CurrenLink.empty()) openLink(CurrenLink);
}

void JsonConvert::NAVIG(const std::string& name) { engine().loadScene(name); }

}  // namespace mecha
