#pragma once
// Menu focus for game pads, as every console menu has it: the d-pad and the
// left stick move a focus among the buttons a finger could tap right now, to
// the nearest one in the pressed direction; "A" presses the focused button as
// a finger on its centre would (down with A, up with it), so a disabled,
// covered or locked button behaves exactly as under a tap. A frame drawn above
// everything follows the focus while the pad is the player's latest input
// (Input::padInUse), and hides when a finger or the mouse presses.
//
// Reachable (a candidate): an active, enabled, pressable Button whose centre is
// on screen and hit-tests to the button or something inside it (nothing
// covers it); a push may also go to a list's button scrolled out of view,
// and the list scrolls to show it. The focus starts on, and follows, the selected element (a tap's
// button, or the screen's own first choice through ui::setSelected). When the
// focused button stops being reachable the focus moves on: into the panel
// that now covers it (a dialog opened), else back to the button focused before
// (its dialog closed), preferring a panel's "A" shortcut, else the nearest.
// While the player has not moved it, a focus the navigator chose itself (a
// fresh screen, a panel that opened) goes to a list's first item once that
// list has items in reach: the items often arrive after the screen opens.
//
// Put one on a top canvas drawn above the others, with the frame as a child;
// one per screen. While it is active it owns "A" and the d-pad: PadShortcuts
// on "A" stand down, and a d-pad direction that a reachable PadShortcut takes
// (the shop's arrows) stays with that shortcut (the stick still moves the
// focus). Held directions repeat after repeatDelay, every repeatEvery, in real
// seconds (a paused game still navigates). Main thread only.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/Registry.h"

namespace mecha {

class PadNavigator final : public Component {
public:
    ObjectRef highlight;         // the frame around the focus; a RectTransform directly under this canvas
    float margin = 16;           // canvas units the frame stands out around the button
    float repeatDelay = 0.4f;    // real seconds before a held direction repeats
    float repeatEvery = 0.12f;   // real seconds between repeats
    Ref<AudioSource> tick;       // a light tick each time a push moves the focus; empty: silent

    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;

    SceneObject* focus() const { return focus_.get(); }
    // Moves the focus there (a reachable button), or clears it.
    void setFocus(SceneObject* button);
    // The reachable buttons, in drawing order (the last lies on top).
    std::vector<SceneObject*> candidates() const;
    // Where a push may take the focus: the reachable buttons, and the buttons
    // of a reachable list that are scrolled out of its view (it scrolls them in).
    std::vector<SceneObject*> moveTargets() const;
    // A pressable button that a finger on its centre would land on.
    static bool reachable(const SceneObject& button);
    // A finger on the element's centre would land on it (or on something
    // inside it): it is active, its centre is on screen and nothing covers it.
    static bool underFinger(const SceneObject& element);
    // The navigator of the running screen, if one is active: PadShortcuts ask
    // it whether it takes their pad button.
    static PadNavigator* active();
    // This navigator takes the pad button now: "A", and d-pad directions no
    // reachable PadShortcut takes.
    bool takes(PadButton b) const;

    static void describe(Fields<PadNavigator>& f) {
        f.field("highlight", &PadNavigator::highlight)
            .field("margin", &PadNavigator::margin)
            .field("repeatDelay", &PadNavigator::repeatDelay)
            .field("repeatEvery", &PadNavigator::repeatEvery)
            .field("tick", &PadNavigator::tick);
    }

private:
    enum Dir { None = -1, Up, Down, Left, Right };
    Dir heldDirection() const;
    bool move(Dir d);  // true when the focus moved
    void refocus();
    void press();
    void release();
    void place(bool focusReachable);
    void remember(SceneObject* lost);
    std::vector<SceneObject*> panelCandidates(SceneObject& panel) const;
    void settle();

    static inline Ref<PadNavigator> current_;  // the active one, looked up on every pad press

    ObjectRef focus_;
    ObjectRef lastSelected_;      // the selected element as last seen: a change is a tap or a screen's choice
    std::vector<ObjectRef> history_;  // buttons the focus was taken from, latest last
    Vec2 lastCentre_;             // screen pixels of the focus when last reachable
    bool settling_ = false;       // the navigator chose the focus itself and the player has not moved it
    ObjectRef autoPanel_;         // the panel it went into then; empty: the whole screen
    size_t autoSeen_ = 0;         // the reachable buttons there when the focus was last chosen
    bool hadFocus_ = false;
    Dir held_ = None;
    float heldFor_ = 0, nextRepeat_ = 0;
    bool pressing_ = false;
    bool shown_ = false;          // the frame was on screen last frame
    Vec2 pressAt_;
};

}  // namespace mecha
