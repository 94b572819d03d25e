#include "world/Pk_Bonus.h"

#include "platform/physics/Collider.h"

namespace mecha {

void Pk_Bonus::onTriggerEnter(Collider& other) {
    SceneObject& bonus = other.object();
    if (bonus.tag() != "Bonus" || bonus.destroying()) return;
    engine().destroy(&bonus);
    if (SceneObject* image = BonusImage.get()) image->setActive(true);
    ++owed_;
    ++showing_;
    startSequence(credit());
}

Sequence Pk_Bonus::credit() {
    co_await seconds(1);
    --owed_;
    adding = true;
    co_await seconds(0.05);
    --showing_;
    if (SceneObject* image = BonusImage.get()) image->setActive(false);
}

void Pk_Bonus::onDisable() {
    // Hidden (not destroyed): its sequences end right after this, so finish
    // what they still owe. A disabled component on a shown object keeps them.
    if (object().destroying() || object().activeInHierarchy()) return;
    if (owed_ > 0) adding = true;
    if (showing_ > 0)
        if (SceneObject* image = BonusImage.get()) image->setActive(false);
    owed_ = showing_ = 0;
}

}  // namespace mecha
