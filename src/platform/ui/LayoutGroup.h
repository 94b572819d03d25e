#pragma once
// Stacks an element's active children top to bottom (a list that code fills,
// such as the cross-promotion banners) and makes the element as tall as the
// stack, so a scroll view around it scrolls exactly over its items. Children
// keep their own heights; their widths follow the element's, less the padding.
// Runs after every frame's updates. Main thread only.
#include "platform/ui/Widgets.h"

namespace mecha::ui {

class VerticalLayoutGroup final : public Component {
public:
    float spacing = 0;  // canvas units between items
    float padding = 0;  // canvas units around the stack

    void start() override { arrange(); }
    void lateUpdate() override { arrange(); }
    void arrange();

    static void describe(Fields<VerticalLayoutGroup>& f) {
        f.field("spacing", &VerticalLayoutGroup::spacing).field("padding", &VerticalLayoutGroup::padding);
    }
};

}  // namespace mecha::ui
