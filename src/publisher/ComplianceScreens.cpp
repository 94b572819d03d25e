#include "publisher/ComplianceScreens.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ProcessState.h"
#include "publisher/ADSS.h"
#include "state/PrefKeys.h"

namespace mecha {

// A handle carries the engine that made it, so one left from an earlier run
// reads empty in the next: the first live reminder needs no reset.
Ref<EyeProtectionUI> EyeProtectionUI::_instance;

void Splansh2024::start() {
    if (isNoFirst) {
        object().setActive(false);
        if (!laterScene.empty()) engine().loadScene(laterScene);
        return;
    }
    // Set before the three-second wait, so another splash that starts meanwhile already counts as
    // a later one.
    isNoFirst = true;
    logLine("!isNoFirst");
    invoke([this] { policyShow(); }, 3);
}

void Splansh2024::policyShow() {
    logLine("policyShow");
    if (SceneObject* p = object().child("policy")) p->setActive(true);
}

void DidiStart::start() {
    if (m_index == 0) invoke([this] { OpenPolicy(); }, 2);
}

void DidiStart::OpenPolicy() { engine().loadScene("Policy"); }

void DidiStart::Agree() {
    logLine("同意隐私政策，进入菜单");
    engine().loadScene(2);
}

void DidiStart::Refuse() {
    // The count goes up before the test, so the first refusal sees 1 and the second sees 2. A
    // missing tip only skips the panel; the refusal still counts.
    if (++refusals >= 2) {
        logLine("不同意隐私政策，退出游戏");
        engine().quit();
        return;
    }
    logLine("不同意隐私政策：需要同意后才能进入游戏");
    if (SceneObject* t = tip.get()) t->setActive(true);
}

void EyeProtectionUI::awake() {
    if (!_instance) {
        _instance = object().refTo<EyeProtectionUI>();
    } else if (_instance.get() != this) {
        // The scene that brought the first reminder is loaded again: a second
        // one would keep its own timer and the pauses would multiply.
        engine().destroy(&object());
        return;
    }
    engine().dontDestroyOnLoad(&object());
}

void EyeProtectionUI::start() {
    if (SceneObject* ui = eysUI.get()) ui->setActive(false);
    invokeRepeating([this] { Show(); }, kInterval, kInterval);
}

void EyeProtectionUI::Show() {
    ADSS::Ins().ShowCustomAd();
    // The repeat timer runs on game time, so it stands still during the pause, and the next
    // reminder comes 90 s after DisShow sets the scale back to 1.
    engine().setTimeScale(0);
    if (SceneObject* ui = eysUI.get()) ui->setActive(true);
}

void EyeProtectionUI::DisShow() {
    engine().setTimeScale(1);
    if (SceneObject* ui = eysUI.get()) ui->setActive(false);
}

void homeSrc::开始游戏() {
    // 64-bit: a stored INT_MAX names the scene "2147483648" instead of overflowing.
    engine().loadScene(std::to_string(int64_t(prefs().getInt(keys::BareLevel, keys::BareLevelDefault)) + 1));
}

void homeSrc::Back() { engine().loadScene("MainMenu"); }

}  // namespace mecha
