#pragma once
// The publisher's compliance screens: the privacy panel of the first splash of
// each launch, the policy-consent screen, the eye-protection reminder and the
// home screen's start button.
#include <string>

#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"

namespace mecha {

// Shows its child "policy" 3 s after the first splash of the process; in any
// later splash of the same launch it switches its own object off at once.
// A splash scene of its own sets laterScene: a later visit in the same launch
// goes straight on there instead of standing on an empty splash.
class Splansh2024 final : public Component {
public:
    // process-wide, never stored: every launch shows the panel again
    static inline ProcessValue<bool> isNoFirst{"Splansh2024.isNoFirst", false};
    std::string laterScene;  // empty: stay (the panel sits on a screen of its own)

    void start() override;
    void policyShow();

    static void describe(Fields<Splansh2024>& f) {
        f.field("laterScene", &Splansh2024::laterScene).action("policyShow", &Splansh2024::policyShow);
    }
};

// The policy-consent start screen. m_index 0: the screen opens "Policy" after
// 2 s by itself; any other value waits for a button. Without consent the game
// does not go on: the first refusal of a launch shows `tip` (consent is
// needed, a second refusal leaves), the second quits the app.
class DidiStart final : public Component {
public:
    int m_index = 0;
    ObjectRef tip;
    // this launch's refusals, on any consent screen
    static inline ProcessValue<int> refusals{"DidiStart.refusals", 0};

    void start() override;
    void OpenPolicy();
    void Agree();
    void Refuse();

    static void describe(Fields<DidiStart>& f) {
        f.field("m_index", &DidiStart::m_index)
            .field("tip", &DidiStart::tip)
            .action("OpenPolicy", &DidiStart::OpenPolicy)
            .action("Agree", &DidiStart::Agree)
            .action("Refuse", &DidiStart::Refuse);
    }
};

// Every 90 s of game time: a native advert, the game paused (time scale 0) and
// the reminder panel eysUI shown until its button runs DisShow. The reminder
// lives for the process; its timer counts from the first scene that held it.
class EyeProtectionUI final : public Component {
public:
    static constexpr float kInterval = 90;  // game seconds
    ObjectRef eysUI;
    static Ref<EyeProtectionUI> _instance;  // the first live reminder

    void awake() override;
    void start() override;
    void Show();
    void DisShow();

    static void describe(Fields<EyeProtectionUI>& f) {
        f.field("eysUI", &EyeProtectionUI::eysUI).action("Show", &EyeProtectionUI::Show).action("DisShow", &EyeProtectionUI::DisShow);
    }
};

// The home screen's start button: loads the scene named by "Level" + 1 ("1").
class homeSrc final : public Component {
public:
    void 开始游戏();
    // The hub's back button: to the main menu, where the shop and level select are.
    void Back();
    static void describe(Fields<homeSrc>& f) { f.action("开始游戏", &homeSrc::开始游戏).action("Back", &homeSrc::Back); }
};

}  // namespace mecha
