#pragma once
// Car grab and throw, and two small scene helpers.
//
// detection sits on every pickable car, with a trigger zone around it: while
// the "Player" stands in the zone (every physics step) it shows the pick-up
// button and makes its car the shared current car; anything leaving the zone
// hides the button (the hero still inside brings it back the next step). The
// shared current car is never cleared: it stays the last one approached.
//
// pick_script (one per level) owns the pick-up button. A press halts the
// current car if it drives, plays the two-handed grab, and 1.25 s later
// creates the throwable copy of that car number (car1 … car7) at the lift
// point tagged "generate_car", facing as the robot does, and hides the car and
// the button; 0.1 s later the copy is made kinematic and hangs there; 0.9 s
// later it is released: gravity again, turned to (25, 10, 45) degrees and
// pushed with (2000 fx, 160, 2000 fz) N for one physics step along the
// robot's facing (fx, fz); it is removed 10 s after. The copy's template
// carries what hurts enemies (a trigger tagged "E_Plane").
//
// The pick-up is the strike button's context: by a parked car, on the
// ground, hands free and with no enemy within kStrikeFirst metres, the strike
// spot offers the lift instead of the blow (the to-car button keeps its own
// spot, so the robot can fold by a parked car too). From the press until the
// release the robot has its hands full: the same spot offers the throw, so a
// second tap there throws. A tap on it lets go of the car at once once it
// hangs at the lift point (a tap during the grab lets go as soon as it hangs
// there); untouched, the car goes after its 0.9 s as before. While it hangs
// it follows the lift point (the raised fists), facing the robot's way, and
// it leaves for the nearest enemy in a cone ahead, as blows turn to theirs.
// For kLateTap after a release no lift is offered: a late tap meant for the
// throw is a blow, not a second car.
//
// LookAt turns its object to face `target` every frame. RootMotionOff
// switches the animator's root motion off while its state plays.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"

namespace mecha {

class detection final : public Component {
public:
    int car_No = 1;  // 1 … 7: which throwable copy
    ObjectRef Pick_Button;
    // Shared by the whole process: the car last approached.
    static inline ProcessValue<int> current_car_No{"detection.current_car_No", 0};
    static inline ProcessValue<ObjectRef> current_car{"detection.current_car", ObjectRef{}};

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Fields<detection>& f) {
        f.field("car_No", &detection::car_No).field("Pick_Button", &detection::Pick_Button);
    }
};

class pick_script final : public Component {
public:
    static constexpr float kGrab = 1.25f, kSettle = 0.1f, kHold = 0.9f, kLife = 10;  // game seconds
    static constexpr float kThrowForward = 2000, kThrowUp = 160;                   // newtons
    static constexpr float kLateTap = 0.6f;     // game seconds after a release without a lift offered
    static constexpr float kStrikeFirst = 4.0f;  // metres: an enemy this near keeps the spot a blow
    static constexpr float kAimRange = 25.0f;    // metres: how far a throw looks for an enemy ahead
    static constexpr float kReleaseRise = 1.0f;  // metres over the fists a throw starts from

    ObjectRef Player;
    Ref<Animator> anim;
    Template car1, car2, car3, car4, car5, car6, car7;
    ObjectRef pickButton;
    ObjectRef throwButton;  // shown while a car is held; its action is throw_Car
    ObjectRef Generate_Pos;
    Template Child_Current_Car;

    void update() override;
    void pick_Car();
    void throw_Car();
    // The force of a throw for a robot facing `forward` (a unit vector).
    static Vec3 throwForce(Vec3 forward) { return {kThrowForward * forward.x, kThrowUp, kThrowForward * forward.z}; }
    // A car left the hands less than kLateTap ago.
    bool justThrew() const { return engine().time() - thrownAt_ < kLateTap; }
    // Whether the strike spot offers the lift now (the robot being by a car).
    bool offersLift() const;

    static void describe(Fields<pick_script>& f) {
        f.field("car1", &pick_script::car1)
            .field("car2", &pick_script::car2)
            .field("car3", &pick_script::car3)
            .field("car4", &pick_script::car4)
            .field("car5", &pick_script::car5)
            .field("car6", &pick_script::car6)
            .field("car7", &pick_script::car7)
            .field("pickButton", &pick_script::pickButton)
            .field("throwButton", &pick_script::throwButton)
            .action("pick_Car", &pick_script::pick_Car)
            .action("throw_Car", &pick_script::throw_Car);
    }

private:
    Sequence throwCar();
    int throws_ = 0;         // throw sequences under way
    bool throwNow_ = false;  // the throw button was tapped
    double thrownAt_ = -1e9; // game time of the last release
};

class LookAt final : public Component {
public:
    ObjectRef target;
    void update() override;
    static void describe(Fields<LookAt>& f) { f.field("target", &LookAt::target); }
};

class RootMotionOff final : public Component {
public:
    std::string state;  // the animation state that carries this behaviour

    void start() override;
    void onDestroy() override;
    static void describe(Fields<RootMotionOff>& f) { f.field("state", &RootMotionOff::state); }

private:
    // Registered by hand (not found by the animator's own scan of its
    // object's components), so it is told exactly once.
    struct Listener final : StateListener {
        RootMotionOff* owner = nullptr;
        void onStateEnter(Animator& a, const std::string& s) override {
            if (s == owner->state) a.applyRootMotion = false;
        }
        void onStateExit(Animator& a, const std::string& s) override {
            if (s == owner->state) a.applyRootMotion = true;
        }
    };
    Listener listener_;
    Ref<Animator> anim_;
};

}  // namespace mecha
