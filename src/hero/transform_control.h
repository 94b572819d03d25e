#pragma once
// Robot ⇄ car. The chosen robot (by "CurrentItemInPlay", the same rule as the
// level controller) folds into its car form on the to-car button: the fold
// plays for 1 s of game time, then the car stands at the anchor tagged
// "car_position" and takes over the camera and the controls; the to-robot
// button unfolds it at once where the car stands. The buttons guard it: each
// transformation hides the button that started it until the new form is in place.
// The robot stands up straight, facing the car's way, however the car was tilted.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"

namespace mecha {

class Animator;

class transform_control final : public Component {
public:
    Ref<Animator> anim;
    std::vector<ObjectRef> Hero_List;
    ObjectRef hero;
    ObjectRef hero_camera;
    ObjectRef hero_input;
    ObjectRef hero_button;
    ObjectRef hero_car_position;
    std::vector<ObjectRef> car_List;
    ObjectRef car;
    ObjectRef car_camera;
    ObjectRef car_input;
    ObjectRef car_button;
    Ref<AudioSource> sound_of_transform;

    void start() override;
    void transfor_car();
    void transfor_Hero();

    static void describe(Fields<transform_control>& f) {
        f.field("Hero_List", &transform_control::Hero_List)
            .field("hero_camera", &transform_control::hero_camera)
            .field("hero_input", &transform_control::hero_input)
            .field("hero_button", &transform_control::hero_button)
            .field("car_List", &transform_control::car_List)
            .field("car_camera", &transform_control::car_camera)
            .field("car_input", &transform_control::car_input)
            .field("car_button", &transform_control::car_button)
            .field("sound_of_transform", &transform_control::sound_of_transform)
            .action("transfor_car", &transform_control::transfor_car)
            .action("transfor_Hero", &transform_control::transfor_Hero);
    }

private:
    Sequence findAnchor();
    Sequence carSetting();
    static void setJoysticks(bool on);
    // Upright, facing the car's heading.
    static Quat upright(const SceneObject& car);
};

}  // namespace mecha
