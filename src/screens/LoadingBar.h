#pragma once
// Fills an image's fill amount from 0 to exactly 1 over a few game seconds: the
// loading bars of the menu and the loading screens. The menu waits for the fill
// to equal 1, so the last step lands on 1 itself, never 0.999.
#include "platform/ui/Widgets.h"

namespace mecha {

class LoadingBar final : public Component {
public:
    Ref<ui::Image> bar;
    float duration = 3;  // game seconds [> 0]
    Ref<ui::Text> percent;  // optional "72%" label

    void onEnable() override {
        elapsed_ = 0;
        show(0);
    }
    void update() override {
        elapsed_ += engine().deltaTime();
        show(elapsed_ >= duration ? 1.0f : elapsed_ / duration);
    }

    static void describe(Fields<LoadingBar>& f) {
        f.field("bar", &LoadingBar::bar).field("duration", &LoadingBar::duration).field("percent", &LoadingBar::percent);
    }

private:
    void show(float fill) {
        if (auto* b = bar.get()) b->fillAmount = fill;
        if (auto* t = percent.get()) t->text = std::to_string(int(fill * 100 + 0.5f)) + "%";
    }
    float elapsed_ = 0;
};

}  // namespace mecha
