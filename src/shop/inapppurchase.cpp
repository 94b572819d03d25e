#include "shop/inapppurchase.h"

#include "platform/prefs/Prefs.h"
#include "publisher/ADSS.h"
#include "state/PrefKeys.h"

namespace mecha {

namespace {
constexpr const char* kFirstRobot = "Robot0";
}

void inapppurchase::start() { prefs().setInt(keys::itemOwned(kFirstRobot), 1); }

void inapppurchase::Play() {
    prefs().setInt(keys::CurrentItemInPlay, 0);
    ADSS::Ins().ShowCustomAd();
    engine().loadScene(SceneName);
}

void inapppurchase::back() {
    ADSS::Ins().ShowCustomAd();
    engine().loadScene("MainMenu");
}

}  // namespace mecha
