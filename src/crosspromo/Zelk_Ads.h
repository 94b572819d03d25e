#pragma once
// The cross-promotion interstitial on the object "Interstitial": a full-screen
// panel with the next game of the catalogue (its picture, its name, an install
// button), whose close button comes up 2 seconds after the panel.
#include "platform/ui/Widgets.h"

namespace mecha {

class Zelk_Ads final : public Component {
public:
    int32_t count = 0;  // catalogue index of the game to advertise next
    Ref<ui::Image> MainImage;
    Ref<ui::Text> Name;
    ObjectRef interstitialPanel;
    ObjectRef CrossButton;
    std::string GameLink;

    void ShowInterstitial();
    Sequence ShowCross();
    void InstallNow();
    void Cross();

    static void describe(Fields<Zelk_Ads>& f) {
        f.field("MainImage", &Zelk_Ads::MainImage)
            .field("Name", &Zelk_Ads::Name)
            .field("interstitialPanel", &Zelk_Ads::interstitialPanel)
            .field("CrossButton", &Zelk_Ads::CrossButton)
            .action("ShowInterstitial", &Zelk_Ads::ShowInterstitial)
            .action("InstallNow", &Zelk_Ads::InstallNow)
            .action("Cross", &Zelk_Ads::Cross);
    }
};

}  // namespace mecha
