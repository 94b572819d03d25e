#pragma once
// The promotion button (the object tagged "CPButton") cycles through the
// catalogue's icons, one every 2 seconds; a tap opens the store page of the
// game on show.
#include "platform/ui/Widgets.h"

namespace mecha {

class JsonConvert final : public Component {
public:
    int32_t count = 0;  // catalogue index of the next icon to show
    bool TurnOnStart = false;
    std::string CurrenLink;

    void start() override;
    Sequence LoadOthers();
    void CrossPromotionClick();
    void NAVIG(const std::string& name);

    static void describe(Fields<JsonConvert>& f) {
        f.field("TurnOnStart", &JsonConvert::TurnOnStart)
            .action("CrossPromotionClick", &JsonConvert::CrossPromotionClick)
            .action("NAVIG", &JsonConvert::NAVIG);
    }
};

}  // namespace mecha
