#pragma once
// VerticalLayoutGroup stacks an element's active children top to bottom (a list that code fills,
// such as the cross-promotion banners) and makes the element as tall as the
// stack, so a scroll view around it scrolls exactly over its items. Children
// keep their own heights; their widths follow the element's, less the padding.
// Runs after every frame's updates. Main thread only.
#include <vector>

#include "platform/scene/ObjectRef.h"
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

// A line of two parts along an edge (the compliance line: the contact and the
// name on the left, the links on the right). Where the screen is too narrow for
// both parts and a gap on one line, the left part steps up a line and the row
// grows upward to hold both lines; where it is wide enough, one line again.
// Its children stand on the row's bottom edge (pivot and anchors at y = 0);
// the left part is `left`, the rest is the right part. Arranged after every
// frame's updates, so it follows the window's size. Main thread only.
class WrapRow final : public Component {
public:
    std::vector<ObjectRef> left;
    float gap = 16;  // canvas units kept between the two parts

    void start() override { arrange(); }
    void lateUpdate() override { arrange(); }
    void arrange();
    bool wrapped() const { return wrapped_; }

    static void describe(Fields<WrapRow>& f) { f.field("left", &WrapRow::left).field("gap", &WrapRow::gap); }

private:
    bool measured_ = false;
    bool wrapped_ = false;
    float lineHeight_ = 0;          // the row's own height: one line
    std::vector<float> leftY_;      // the left part's heights on the bottom line
};

}  // namespace mecha::ui
