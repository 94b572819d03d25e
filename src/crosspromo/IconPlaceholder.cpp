#include "crosspromo/IconPlaceholder.h"

#include "platform/ui/Widgets.h"

namespace mecha {

void IconPlaceholder::lateUpdate() {
    const ui::Image* image = object().get<ui::Image>();
    // Downloaded pictures are the sprites named "picture/N".
    const bool picture = image && image->sprite.name.rfind("picture/", 0) == 0;
    show(placeholder, !picture);
}

}  // namespace mecha
