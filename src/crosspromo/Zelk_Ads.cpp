#include "crosspromo/Zelk_Ads.h"

#include "crosspromo/CallForData.h"
#include "platform/native/Links.h"

namespace mecha {

using Catalogue = CallForData::parseJSON;

void Zelk_Ads::ShowInterstitial() {
    if (!CallForData::InterstitialAdsCP) return;
    const size_t n = Catalogue::InterStitialImage ? Catalogue::InterStitialImage->size() : 0;
    // The feed listed no game but ours: there is nothing to advertise.
    if (n == 0 || !Catalogue::GameName || !Catalogue::link) return;
    if (count < 0 || size_t(count) >= n) count = 0;  // every game has been shown once: from the first again
    const size_t i = size_t(count);
    if (i >= Catalogue::GameName->size() || i >= Catalogue::link->size()) return;
    crosspromo::showPicture(MainImage.get(), (*Catalogue::InterStitialImage)[i]);
    show(interstitialPanel, true);
    GameLink = (*Catalogue::link)[i];
    if (ui::Text* t = Name.get()) t->text = (*Catalogue::GameName)[i];
    startSequence(ShowCross());
    ++count;
}

Sequence Zelk_Ads::ShowCross() {
    co_await seconds(2);
    show(CrossButton, true);
}

void Zelk_Ads::InstallNow() {
    if (!GameLink.empty()) openLink(GameLink);
    Cross();
}

void Zelk_Ads::Cross() {
    show(interstitialPanel, false);
    show(CrossButton, false);
}

}  // namespace mecha
