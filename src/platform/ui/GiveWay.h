#pragma once
// Two on-screen controls that share one spot: while any of `to` is shown
// (active in the hierarchy, and its own image switched on), this element steps
// aside. Its images and labels, its own and its children's, are switched off,
// so it is neither seen nor pressed (a graphic switched off takes no touch);
// they come back once none of `to` is shown, or when this element is hidden.
// Only the graphics it switched off itself are switched back on. Checked
// after every frame's updates, before the frame is drawn. Main thread only.
#include <vector>

#include "platform/scene/Registry.h"
#include "platform/ui/Widgets.h"

namespace mecha::ui {

class GiveWay final : public Component {
public:
    std::vector<ObjectRef> to;

    void lateUpdate() override;
    void onDisable() override { stepAside(false); }
    bool aside() const { return !hidden_.empty(); }
    // Someone else switches one of this element's graphics (the level's
    // joystick images): while the element stands aside the wish is kept and
    // takes effect when it steps back, instead of being undone by it.
    bool holds(const Graphic& g) const;
    void wish(Graphic& g, bool on);

    static void describe(Fields<GiveWay>& f) { f.field("to", &GiveWay::to); }

private:
    void stepAside(bool on);
    std::vector<Ref<Graphic>> hidden_;
};

// Switches a graphic on or off as setEnabled does, unless a GiveWay on its
// object or above holds it aside: then the switch waits for the step back.
void switchGraphic(Graphic& g, bool on);

}  // namespace mecha::ui
