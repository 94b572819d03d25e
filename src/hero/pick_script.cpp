#include "hero/pick_script.h"

#include "platform/character/HeroController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace mecha {

void detection::onTriggerStay(Collider& other) {
    if (other.object().tag() != "Player") return;
    // Offered only when a tap would lift (see pick_script::offersLift).
    const auto* picker = engine().findObjectOfType<pick_script>();
    show(Pick_Button, !picker || picker->offersLift());
    current_car_No = car_No;
    current_car = object().ref();
}

void detection::onTriggerExit(Collider&) { show(Pick_Button, false); }

void pick_script::update() {
    // One step a frame, the first that applies.
    Engine& e = engine();
    if (!Player.get()) {
        if (SceneObject* p = e.findWithTag("Player")) Player = p->ref();
        return;
    }
    if (!anim.get()) {
        SceneObject* p = Player.get();
        Animator* a = p->get<Animator>();
        if (!a) a = p->getInChildren<Animator>(true);
        if (a) anim = Ref<Animator>(a->object().ref(), a);
        return;
    }
    if (!Generate_Pos.get()) {
        if (SceneObject* g = e.findWithTag("generate_car")) Generate_Pos = g->ref();
        return;
    }
    const Template* copies[] = {&car1, &car2, &car3, &car4, &car5, &car6, &car7};
    const int n = detection::current_car_No;
    if (n >= 1 && n <= 7) Child_Current_Car = *copies[n - 1];
}


bool pick_script::offersLift() const {
    if (throws_ > 0 || justThrew()) return false;
    SceneObject* p = Player.get();
    if (!p) return true;
    if (auto* hero = p->get<HeroController>(); hero && (!hero->grounded() || hero->dead())) return false;
    // With an enemy at the fists the spot is a blow: a 2 s lift there is a beating.
    return !HeroController::nearestEnemy(*p, kStrikeFirst, 360);
}

void pick_script::pick_Car() {
    SceneObject* car = detection::current_car.get().get();
    if (!car) return;  // no car approached yet
    if (auto* agent = car->get<NavMeshAgent>()) agent->stop();
    if (auto* a = anim.get()) a->play("Giant2HandGrab", 0.15f);
    throwNow_ = false;
    ++throws_;
    show(throwButton, true);
    startSequence(throwCar());
}

void pick_script::throw_Car() { throwNow_ = true; }

Sequence pick_script::throwCar() {
    // The throw button goes once no throw is under way any more.
    auto handsFree = [this] {
        if (--throws_ == 0) show(throwButton, false);
    };
    co_await seconds(kGrab);
    SceneObject* car = detection::current_car.get().get();
    SceneObject* lift = Generate_Pos.get();
    Engine& e = engine();
    // Made in the raised fists, turned the robot's way.
    SceneObject* copy = Child_Current_Car && car && lift ? e.instantiate(Child_Current_Car, lift->position(), lift->rotation())
                                                         : nullptr;
    if (!copy) {
        handsFree();
        co_return;
    }
    car->setActive(false);  // for the rest of the level
    show(pickButton, false);
    const ObjectRef held = copy->ref();

    co_await seconds(kSettle);
    SceneObject* c = held.get();
    Rigidbody* body = c ? c->get<Rigidbody>() : nullptr;
    if (body) body->setKinematic(true);

    // Held, it goes where the fists go: the robot walks, turns and jumps with it.
    const double release = e.time() + kHold;
    for (;;) {
        c = held.get();
        SceneObject* at = Generate_Pos.get();
        if (c && at) {
            c->setPosition(at->position());
            c->setRotation(at->rotation());
        }
        if (throwNow_ || engine().time() >= release - 1e-9) break;
        co_await nextFrame();
    }
    handsFree();
    thrownAt_ = e.time();
    c = held.get();
    body = c ? c->get<Rigidbody>() : nullptr;
    if (!c) co_return;
    if (body) {
        body->setUseGravity(true);
        body->setKinematic(false);
    }
    // The fists thrust up as they let go: tipped for the throw, a car resting
    // on them would swing its ends into the robot's own head.
    c->setPosition(c->position() + Vec3{0, kReleaseRise, 0});
    c->setRotation(Quat::euler(25, 10, 45));
    // Thrown at the nearest enemy ahead, as a blow turns to the enemy in reach.
    if (SceneObject* p = Player.get())
        if (auto* hero = p->get<HeroController>()) hero->turnToEnemyAhead(kAimRange);
    Vec3 facing = Player.get() ? Player.get()->forward() : Vec3{0, 0, 1};
    if (body) body->addForce(throwForce(facing), ForceMode::Force);
    e.destroy(c, kLife);
}

void LookAt::update() {
    SceneObject* t = target.get();
    if (!t) return;
    Vec3 to = t->position() - object().position();
    if (to.length() > 1e-4f) object().setRotation(Quat::lookRotation(to.normalized(), {0, 1, 0}));
}

void RootMotionOff::start() {
    listener_.owner = this;
    Animator* a = object().get<Animator>();
    if (!a) a = object().getInParent<Animator>();
    if (!a) return;
    a->addListener(&listener_);
    anim_ = Ref<Animator>(a->object().ref(), a);
}

void RootMotionOff::onDestroy() {
    if (auto* a = anim_.get()) a->removeListener(&listener_);
}

}  // namespace mecha
