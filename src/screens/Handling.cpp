#include "screens/Handling.h"

#include "platform/audio/Mixer.h"
#include "platform/log/Log.h"
#include "platform/native/Links.h"
#include "platform/native/NativeHost.h"
#include "publisher/ADSS.h"

namespace mecha {

namespace {
// Hiding and showing again restarts an object's appearance animation.
void replay(ObjectRef o) {
    show(o, false);
    show(o, true);
}
}  // namespace

void Handling::start() {
    nativeHost().keepScreenOn();
    // The listener volume outlives the menu; a menu entered again while muted
    // shows the muted icon and unmutes on the next press.
    showSound(audio::listenerVolume() > 0);
}

void Handling::showSound(bool on) {
    vloume = on;
    show(VolumeOn, on);
    show(VolumeOff, !on);
}

void Handling::lateUpdate() {
    ui::Image* bar = loading_img.get();
    if (bar && bar->fillAmount == 1.0f && need_bar) {
        show(b_g_img, false);
        show(loading_img.object, false);
        need_bar = false;
        replay(anim_btns);
        replay(play_btn);
    } else if (!need_bar) {
        show(b_g_img, false);
        show(loading_img.object, false);
    }
}

void Handling::play() {
    ADSS::Ins().StartGame();
    engine().loadScene("Loading_Characters");
}

void Handling::rate_exit() { show(rate_exit_canvas, true); }

void Handling::rate_yes() {
    openLink(StorePage);
    show(rate_exit_canvas, false);
}

void Handling::rate_no_exit() {
    show(rate_exit_canvas, false);
    show(exit_canvas, true);
}

void Handling::exit_yes() { engine().quit(); }
void Handling::exit_no() { show(exit_canvas, false); }
void Handling::moreapps() { openLink(DeveloperPage); }

void Handling::hide_CP_Pannel() {
    show(CP_Pannel, false);
    replay(anim_btns);
    replay(play_btn);
}

void Handling::VolumeHandler() {
    const bool on = audio::listenerVolume() == 0;
    audio::setListenerVolume(on ? 1.0f : 0.0f);
    showSound(on);
}

void Handling::check_inter() {
    // The interstitial is the object named "Interstitial"; its ShowInterstitial is
    // a bindable operation, reached the way a button reaches it. Without one the
    // tap is dropped with a log line instead of failing.
    engine().sendMessage("Interstitial", "ShowInterstitial", "");
}

void Handling::share() {
    nativeHost().share("Checkout This New Generation Robot transformer Fighting Action!!!",
                       "Time to Beat Villen As Transformer!! " + StorePage);
}

}  // namespace mecha
