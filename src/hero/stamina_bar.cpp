/*
 * Searches for the hero by tag only when the remembered object is gone or inactive, then copies
 * its stamina share into the image.
 */
#include "hero/stamina_bar.h"

#include <algorithm>

#include "platform/character/HeroController.h"
#include "platform/ui/Widgets.h"

namespace mecha {

void stamina_bar::update() {
    SceneObject* p = player_.get();
    if (!p || !p->activeInHierarchy()) {
        p = engine().findWithTag("Player");
        player_ = p ? p->ref() : ObjectRef{};
    }
    SceneObject* b = bar.get();
    if (!p || !b) return;  // the car form: the bar keeps what it last showed
    auto* hero = p->get<HeroController>();
    auto* image = b->get<ui::Image>();
    // A maximum of 0 is skipped, which avoids dividing by it.
    if (hero && image && hero->maxStamina > 0) image->fillAmount = std::clamp(hero->stamina / hero->maxStamina, 0.0f, 1.0f);
}

}  // namespace mecha
