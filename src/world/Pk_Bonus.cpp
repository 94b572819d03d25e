#include "world/Pk_Bonus.h"

#include "platform/physics/Collider.h"

namespace mecha {



void Pk_Bonus::onTriggerEnter(Collider& other) {
    SceneObject& bonus = other.object();
    if (bonus.tag() != "Bonus" || bonus.destroying()) return;
    engine().destroy(&bonus);
    if (SceneObject* image = BonusImage.get()) image->setActive(true);
    startSequence(credit());
}

Sequence Pk_Bonus::credit() {
    co_await seconds(1);
    adding = true;
    co_await seconds(0.05);
    if (SceneObject* image = BonusImage.get()) image->setActive(false);
}

}  // namespace mecha
