#pragma once
// The main menu: a loading bar on the first visit of a run, then play, sound
// toggle, rate and exit dialogs, more apps, share and the cross-promotion
// interstitial. Every action is a bound button operation.
#include "platform/audio/AudioSource.h"
#include "platform/scene/ProcessState.h"
#include "platform/ui/Widgets.h"

namespace mecha {

class Handling final : public Component {
public:
    ObjectRef rate_exit_canvas;
    ObjectRef exit_canvas;
    // true: the sound is on and the next press mutes. Follows the listener volume
    // (set at start and by each press), so the icon is right on every visit.
    bool vloume = true;
    ObjectRef VolumeOn;
    ObjectRef VolumeOff;
    ObjectRef CP_Pannel;
    ObjectRef b_g_img;
    Ref<ui::Image> loading_img;
    ObjectRef anim_btns;
    ObjectRef play_btn;
    // Store addresses (settings): the game's page and the studio's developer page.
    std::string StorePage;
    std::string DeveloperPage;

    // True until the loading bar has filled once in this run of the app.
    static inline ProcessValue<bool> need_bar{"Handling.need_bar", true};

    void start() override;
    void lateUpdate() override;

    void play();
    void rate_exit();
    void rate_yes();
    void rate_no_exit();
    void exit_yes();
    void exit_no();
    void moreapps();
    void hide_CP_Pannel();
    void VolumeHandler();
    void check_inter();
    void share();

    static void describe(Fields<Handling>& f) {
        f.field("rate_exit_canvas", &Handling::rate_exit_canvas)
            .field("exit_canvas", &Handling::exit_canvas)
            .field("vloume", &Handling::vloume)
            .field("VolumeOn", &Handling::VolumeOn)
            .field("VolumeOff", &Handling::VolumeOff)
            .field("CP_Pannel", &Handling::CP_Pannel)
            .field("b_g_img", &Handling::b_g_img)
            .field("loading_img", &Handling::loading_img)
            .field("anim_btns", &Handling::anim_btns)
            .field("play_btn", &Handling::play_btn)
            .field("StorePage", &Handling::StorePage)
            .field("DeveloperPage", &Handling::DeveloperPage)
            .action("play", &Handling::play)
            .action("rate_exit", &Handling::rate_exit)
            .action("rate_yes", &Handling::rate_yes)
            .action("rate_no_exit", &Handling::rate_no_exit)
            .action("exit_yes", &Handling::exit_yes)
            .action("exit_no", &Handling::exit_no)
            .action("moreapps", &Handling::moreapps)
            .action("hide_CP_Pannel", &Handling::hide_CP_Pannel)
            .action("VolumeHandler", &Handling::VolumeHandler)
            .action("check_inter", &Handling::check_inter)
            .action("share", &Handling::share);
    }

private:
    void showSound(bool on);
};

}  // namespace mecha
