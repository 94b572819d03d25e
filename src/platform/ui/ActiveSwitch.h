#pragma once
// Lets a button binding show or hide an object, as an editor's "set active"
// event does: {"target": "/Canvas/Panel", "call": "ActiveSwitch.Show"}. The
// component goes on the object that is switched; it has no state of its own.
#include "platform/scene/Registry.h"
#include "platform/scene/SceneObject.h"

namespace mecha::ui {

class ActiveSwitch final : public Component {
public:
    void Show() { object().setActive(true); }
    void Hide() { object().setActive(false); }
    void SetActive(int on) { object().setActive(on != 0); }

    static void describe(Fields<ActiveSwitch>& f) {
        f.action("Show", &ActiveSwitch::Show).action("Hide", &ActiveSwitch::Hide).action("SetActive", &ActiveSwitch::SetActive);
    }
};

}  // namespace mecha::ui
