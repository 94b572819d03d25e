#include "publisher/ADSS.h"

#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/ui/Widgets.h"
#include "publisher/MyHelper.h"

namespace mecha {

namespace {
// One shared do-nothing reward, made once per process: stored so that an earlier
// requester's reward is not paid again for a video that pays nothing.
const std::function<void()>& nothingReward() {
    static const std::function<void()> nothing = [] {};
    return nothing;
}
}  // namespace

ADSS& ADSS::Ins() { return MyHelper::Create<ADSS>("ADSS"); }

void ADSS::ShowAD(const char* name) { nativeHost().call(name); }

void ADSS::QueryNative(const std::string& method, const std::string& receiver, const std::string& callback,
                       const std::string& value) {
    nativeHost().call(method, receiver, callback, value);
}

void ADSS::RVCallBack(const std::string&) {
    if (rewardCallback) {
        auto reward = rewardCallback;  // the action may replace itself
        reward();
    }
}

void ADSS::CanShowSp(const std::string&) {
    iscanshow = true;
    logLine(" iscanshow = true;");
}

void ShowAD::onEnable() {
    if (isEnableShow) ADSS::Ins().ShowAD_Panel();
}

void ShowAD::Show_JL() {
    ADSS& ads = ADSS::Ins();
    ads.rewardCallback = nothingReward();
    ads.ShowAD_JL();
}

void JL2SpeedUp::start() {
    if (auto* b = object().get<ui::Button>()) b->addListener([this] { OnClick(); });
    if (SceneObject* p = object().parent())
        if (SceneObject* img = p->child("Image"))
            if (auto* image = img->get<ui::Image>()) image->raycastTarget = false;
}

void JL2SpeedUp::OnClick() {
    ObjectRef target = obj;
    ADSS& ads = ADSS::Ins();
    ads.rewardCallback = [target] {
        if (SceneObject* o = target.get()) o->setActive(false);
    };
    ads.ShowAD_JL();
}

}  // namespace mecha
