#include "hero/transform_control.h"

#include "state/StoredChoice.h"
#include "platform/anim/Animator.h"
#include "platform/character/HeroController.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/GiveWay.h"

namespace mecha {

void transform_control::setJoysticks(bool on) {
    for (const char* tag : {"joy1", "joy2", "joy3"})
        if (SceneObject* o = engine().findWithTag(tag))
            if (auto* image = o->get<ui::Image>()) ui::switchGraphic(*image, on);
}

Quat transform_control::upright(const SceneObject& car) {
    // Only the car's heading: a car that stopped tilted (against a kerb, on a
    // crate, rolled by a crash) must not lay the robot on its side, and
    // nothing would stand a standing robot up again.
    Vec3 heading = car.forward();
    heading.y = 0;
    if (heading.length() < 0.05f) {  // nose up or down: its sides still say which way
        // Reached within about 3 degrees of vertical. For a level car, right (1, 0, 0) crossed
        // with up gives (0, 0, 1), its forward, so the sideways axis yields the same heading.
        heading = cross(car.right(), Vec3{0, 1, 0});
        heading.y = 0;
    }
    return heading.length() < 1e-4f ? Quat{} : Quat::lookRotation(heading.normalized());
}

void transform_control::start() {
    if (Hero_List.empty() || car_List.empty()) return;
    // Bounded by the shorter list, so the index is valid in both.
    const int robot = currentRobotInRange(int(std::min(Hero_List.size(), car_List.size())));
    hero = Hero_List[size_t(robot)];
    car = car_List[size_t(robot)];
    if (SceneObject* h = hero.get()) {
        Animator* a = h->get<Animator>();
        if (!a) a = h->getInChildren<Animator>(true);
        if (a) anim = Ref<Animator>(a->object().ref(), a);
    }
    startSequence(findAnchor());
}

Sequence transform_control::findAnchor() {
    // The anchor is looked up once, after this delay; if none is found, carSetting falls back to
    // the robot's own position.
    co_await seconds(0.1);
    if (SceneObject* anchor = engine().findWithTag("car_position")) hero_car_position = anchor->ref();
}

void transform_control::transfor_car() {
    show(car_button, false);
    if (auto* s = sound_of_transform.get()) s->play();
    if (auto* a = anim.get()) a->play("transform_down");
    show(hero_input, false);
    setJoysticks(false);
    startSequence(carSetting());
}

Sequence transform_control::carSetting() {
    co_await seconds(1);
    show(hero_button, true);
    show(hero_camera, false);
    SceneObject* heroCam = hero_camera.get();
    SceneObject* carCam = car_camera.get();
    // The incoming camera starts where the outgoing one stood, so the view does not jump from a
    // stale position.
    if (heroCam && carCam) carCam->setPosition(heroCam->position());
    show(car_camera, true);
    show(car, true);
    SceneObject* c = car.get();
    // Without an anchor the car stands where the robot stood.
    SceneObject* anchor = hero_car_position.get();
    if (!anchor) anchor = hero.get();
    if (c && anchor) {
        c->setPosition(anchor->position());
        c->setRotation(anchor->rotation());
    }
    if (SceneObject* h = hero.get()) {
        // Must follow the car's placement: the anchor may be the robot itself, and moving it first
        // would put the car at the origin.
        h->setPosition({0, 0, 0});
        h->setActive(false);
    }
    show(car_input, true);
}

void transform_control::transfor_Hero() {
    show(hero_button, false);
    show(hero, true);
    SceneObject* h = hero.get();
    SceneObject* c = car.get();
    if (h && c) {
        h->setPosition(c->position());
        h->setRotation(upright(*c));
    }
    show(car, false);
    if (auto* s = sound_of_transform.get()) s->play();
    if (auto* a = anim.get()) a->play("transform_up");
    setJoysticks(true);
    show(hero_input, true);
    show(car_camera, false);
    SceneObject* heroCam = hero_camera.get();
    SceneObject* carCam = car_camera.get();
    if (heroCam && carCam) heroCam->setPosition(carCam->position());
    show(hero_camera, true);
    show(car_input, false);
    show(car_button, true);
    // The car's origin may stand above the road: the robot stands on it at
    // once, with the ground's buttons, not dropping onto it for a few frames.
    if (h)
        if (auto* robot = h->get<HeroController>()) robot->settleOnGround();
}

}  // namespace mecha
