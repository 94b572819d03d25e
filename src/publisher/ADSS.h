#pragma once
// The advert bridge: the one caller of the native host. Every publisher advert
// and compliance request is a fire-and-forget native call by method name; the
// host's answers come back as callback messages to this component's object,
// which is why that object is named "ADSS".
#include <functional>

#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"

namespace mecha {

class ADSS final : public Component {
public:
    // What to run when the host reports a rewarded video as earned. Set by the
    // requester before each rewarded request, replaced by the next one, never cleared.
    std::function<void()> rewardCallback;
    // Adverts may be shown: false at process start, true from the first CanShowSp on.
    static inline ProcessValue<bool> iscanshow{"ADSS.iscanshow", false};

    static ADSS& Ins();

    void ShowCustomAd() { ShowAD("ShowAD_YS"); }
    void ShowAD_JL() { ShowAD("ShowAD_JL"); }
    void ShowRewardVideoAd() { ShowAD("ShowAD_JL"); }
    void ShowAD_Panel() { ShowAD("ShowAD_Panel"); }
    void ShowAD_Test() { ShowAD("ShowAD_Test"); }
    void CleanPackageData() { ShowAD("CleanPackageData"); }
    void StartGame() { ShowAD("StartGame"); }
    void GameExit() { ShowAD("GameExit"); }
    // The compliance widgets' links: the publisher's privacy policy and its other games.
    void Policy() { ShowAD("Policy"); }
    void MoreGame() { ShowAD("MoreGame"); }
    // The widget query: the host answers `method` on the object named `receiver`.
    void QueryNative(const std::string& method, const std::string& receiver, const std::string& callback,
                     const std::string& value);
    bool canShowAd() const { return iscanshow; }

    // Callback messages from the native host.
    void RVCallBack(const std::string& ignored);
    void CanShowSp(const std::string& ignored);
    void DebugName(const std::string&) {}
    // Not a message: the action is deliberately not run.
    void EditorCallBack(const std::function<void()>&) {}

    static void describe(Fields<ADSS>& f) {
        f.action("RVCallBack", &ADSS::RVCallBack)
            .action("CanShowSp", &ADSS::CanShowSp)
            .action("DebugName", &ADSS::DebugName);
    }

private:
    void ShowAD(const char* name);
};

// Button handlers and an on-activation panel request, placed by scene authors.
class ShowAD final : public Component {
public:
    bool isEnableShow = false;

    void onEnable() override;
    void ShowYS() { ADSS::Ins().ShowCustomAd(); }
    void ShowCustomAd() { ADSS::Ins().ShowCustomAd(); }
    void Show_JL();
    void CleanPackageData() { ADSS::Ins().CleanPackageData(); }
    void ShowAD_Test() { ADSS::Ins().ShowAD_Test(); }
    void HomePage() { engine().loadScene("Home"); }
    void AddToDesk() {}

    static void describe(Fields<ShowAD>& f) {
        f.field("isEnableShow", &ShowAD::isEnableShow)
            .action("ShowYS", &ShowAD::ShowYS)
            .action("ShowCustomAd", &ShowAD::ShowCustomAd)
            .action("Show_JL", &ShowAD::Show_JL)
            .action("CleanPackageData", &ShowAD::CleanPackageData)
            .action("ShowAD_Test", &ShowAD::ShowAD_Test)
            .action("首页", &ShowAD::HomePage)
            .action("AddToDesk", &ShowAD::AddToDesk);
    }
};

// A button that hides `obj` once a rewarded video has been earned.
class JL2SpeedUp final : public Component {
public:
    ObjectRef obj;

    void start() override;
    void OnClick();

    static void describe(Fields<JL2SpeedUp>& f) { f.field("obj", &JL2SpeedUp::obj).action("OnClick", &JL2SpeedUp::OnClick); }
};

// Four advert buttons of a demonstration screen; none of them does anything.
class DemoScript final : public Component {
public:
    void ShowBanner() {}
    void ShowInterstitial() {}
    void ShowRewarded() {}
    void ShowNative() {}
    static void describe(Fields<DemoScript>& f) {
        f.action("ShowBanner", &DemoScript::ShowBanner)
            .action("ShowInterstitial", &DemoScript::ShowInterstitial)
            .action("ShowRewarded", &DemoScript::ShowRewarded)
            .action("ShowNative", &DemoScript::ShowNative);
    }
};

}  // namespace mecha
