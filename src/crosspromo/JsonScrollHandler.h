#pragma once
// The scrolling list of the studio's games: one button per listed game under
// the scroll view's content, named "0", "1", ... and showing the game's banner
// from the catalogue; a tap opens that game's store page. Starts disabled; the
// feed components switch it on when the banners are ready. Builds once per
// life of the component.
#include "platform/ui/Widgets.h"

namespace mecha {

class JsonScrollHandler final : public Component {
public:
    ObjectRef ScrollViewContent;
    Template Button_instantiate;
    ObjectRef CP_Panel;  // the cross-promotion panel; nothing here touches it

    void start() override;
    Sequence LoadScrollView();
    void ClickOnScrollView();

    static void describe(Fields<JsonScrollHandler>& f) {
        f.field("ScrollViewContent", &JsonScrollHandler::ScrollViewContent)
            .field("Button_instantiate", &JsonScrollHandler::Button_instantiate)
            .field("CP_Panel", &JsonScrollHandler::CP_Panel)
            .action("ClickOnScrollView", &JsonScrollHandler::ClickOnScrollView);
    }
};

}  // namespace mecha
