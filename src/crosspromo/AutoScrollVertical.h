#pragma once
// Keeps the selected item of a vertical scroll view inside the visible band:
// each frame the view moves the fraction 10 x the physics step of the way
// towards the position that shows the item with one item's height to spare.
// Heights are measured from the middle of the list, so the band and the target
// agree whatever the pivots of the content and its items.
#include "platform/ui/Widgets.h"

namespace mecha {

class AutoScrollVertical final : public Component {
public:
    Ref<ui::ScrollRect> sr;
    Ref<ui::RectTransform> contentRect;

    void awake() override;
    void update() override { OnUpdateSelected(); }
    void OnUpdateSelected();

    static void describe(Fields<AutoScrollVertical>&) {}
};

}  // namespace mecha
