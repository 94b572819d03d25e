/*
 * Runs an enemy as a small state machine on the physics step. The base class checks health first;
 * if the enemy still lives, think() finds or drops a target, picks a mode and drives the nav
 * agent, and the patrol part acts on whatever mode results. Turns at a target are not held
 * centrally: each enemy keeps its own engaged_ flag, and mayCloseIn() counts the flags of the
 * others.
 */
#include "platform/character/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace mecha {

ProcessEvent<EnemyAI&>& EnemyAI::killed() {
    static ProcessEvent<EnemyAI&> e("EnemyAI.killed");
    return e;
}

void EnemyAI::awake() {
    agent_ = object().get<NavMeshAgent>();
    animator_ = object().get<Animator>();
}

void EnemyAI::fixedUpdate() {
    CharacterBase::fixedUpdate();  // the health check: may die now
    if (!dead()) think(Engine::kFixedDeltaTime);
}

void EnemyAI::play(const char* state, float fade) {
    if (animator_ && animator_->hasState(state)) animator_->play(state, fade);
}

// Looks from 1.5 m above its own origin to 1 m above the other's. The cone is tested on the ground
// plane: 120 degrees means a cosine of at least cos 60 = 0.5. Within 0.5 m on the plane the cone
// is skipped, so a target at its back is noticed. A hit on a child of the target counts as seeing
// it.
bool EnemyAI::senses(const SceneObject& o) const {
    Vec3 eye = object().position() + Vec3{0, 1.5f, 0};
    Vec3 to = o.position() + Vec3{0, 1.0f, 0} - eye;
    float d = to.length();
    if (d > sightRange) return false;
    Vec3 flat{to.x, 0, to.z};
    Vec3 fwd = object().forward();
    fwd.y = 0;
    if (flat.length() > 0.5f && dot(flat.normalized(), fwd.normalized()) < std::cos(fieldOfView * 0.5f * kDegToRad))
        return false;
    if (!needsLineOfSight) return true;
    PhysicsWorld* w = PhysicsWorld::current();
    RaycastHit hit;
    if (!w || !w->raycast(eye, to, d, &hit, &object())) return true;
    // Something is in the way unless it is the target itself.
    for (const SceneObject* p = &hit.collider->object(); p; p = p->parent())
        if (p == &o) return true;
    return false;
}

bool EnemyAI::mayCloseIn(const SceneObject& t) const {
    if (engaged_ || engageLimit <= 0) return true;
    int taken = 0;
    for (CharacterBase* c : CharacterBase::all()) {
        auto* other = dynamic_cast<EnemyAI*>(c);
        // A turn is taken only on reaching attackRange, so several enemies may run in together;
        // with a limit of 2, the third finds taken == 2 and must wait.
        if (other && other != this && !other->dead() && other->engaged_ && other->target_.get() == &t) ++taken;
    }
    return taken < engageLimit;
}

void EnemyAI::letGo() { engaged_ = false; }

void EnemyAI::think(float dt) {
    if (!agent_) return;
    sinceStrike_ += dt;
    SceneObject* t = target_.get();
    if (!mayEngage()) {
        // A truce: whatever it was after, it goes back to its beat.
        if (t || mode_ != Mode::Patrol) {
            target_ = {};
            t = nullptr;
            letGo();
            mode_ = Mode::Patrol;
            // A far-off point makes the next chase() see more than 0.75 m of change and plan
            // afresh.
            chasing_ = {1e9f, 0, 0};
            agent_->resume();
        }
    } else if (!t) {
        t = engine().findWithTag(targetTag);
        if (t && senses(*t)) {
            target_ = t->ref();
            mode_ = Mode::Chase;
        } else {
            t = nullptr;
        }
    }
    if (t) {
        auto* life = t->get<CharacterBase>();
        if (life && life->dead()) {
            letGo();
            // The mode check lets the cheer start once instead of on each step.
            if (mode_ != Mode::Cheer) {
                mode_ = Mode::Cheer;
                agent_->stop();
                play("Cheer");
            }
            if (animator_) animator_->setBool("Moving", false);
            return;
        }
        Vec3 to = t->position() - object().position();
        to.y = 0;
        float d = to.length();
        auto chase = [&] {
            mode_ = Mode::Chase;
            agent_->speed = chaseSpeed;
            agent_->resume();
            // Re-plan only when the target has moved on: plans are the costly part.
            if (distance(t->position(), chasing_) > 0.75f) {
                chasing_ = t->position();
                agent_->setDestination(chasing_);
            }
        };
        // With loseRange 25 beyond sightRange 15, a target at 20 m is still chased though it would
        // not be noticed anew. Sight is not tested again during a chase.
        if (d > loseRange || !t->activeInHierarchy()) {
            letGo();
            target_ = {};
            mode_ = Mode::Patrol;
            chasing_ = {1e9f, 0, 0};
            agent_->resume();
        } else if (!mayCloseIn(*t)) {
            // Others have their turn: it waits, facing the fight, a few steps off.
            if (d <= holdRange) {
                mode_ = Mode::Chase;
                agent_->stop();
                chasing_ = {1e9f, 0, 0};
                if (d > 1e-3f) object().setRotation(Quat::lookRotation(to));
            } else {
                chase();
            }
        } else if (d <= attackRange) {
            if (!engaged_) {
                engaged_ = true;
                // With cooldown 1.5 and delay 0.4 the timer is capped at 1.1, so the blow falls
                // 0.4 s later. Taking the minimum keeps a recent strike's cooldown running.
                sinceStrike_ = std::min(sinceStrike_, attackCooldown - firstStrikeDelay);
            }
            mode_ = Mode::Attack;
            agent_->stop();
            if (d > 1e-3f) object().setRotation(Quat::lookRotation(to));
            if (sinceStrike_ >= attackCooldown) {
                sinceStrike_ = 0;
                play("Attack", 0.05f);
                if (life) life->takeDamage(attackDamage, &object());
            }
        } else if (mode_ != Mode::Attack || d > attackRange * 1.2f) {
            // Out of the fight's ring, its turn goes to whoever comes next.
            if (d > std::max(holdRange, attackRange * 1.2f)) letGo();
            chase();
        }
    }
    if (mode_ == Mode::Patrol && !patrolPoints.empty()) {
        agent_->speed = patrolSpeed;
        agent_->resume();
        if (!agent_->hasDestination()) {
            agent_->setDestination(patrolPoints[nextPoint_ % patrolPoints.size()]);
        } else if (agent_->arrived()) {
            waited_ += dt;
            if (waited_ >= patrolWait) {
                waited_ = 0;
                // Wraps to the first point after the last.
                nextPoint_ = (nextPoint_ + 1) % patrolPoints.size();
                agent_->setDestination(patrolPoints[nextPoint_]);
            }
        }
    }
    if (animator_) animator_->setBool("Moving", agent_->velocity().length() > 0.2f);
}

// The mode, turn and colliders are settled before the events go out, so listeners meet an enemy
// already out of the fight.
void EnemyAI::die() {
    CharacterBase::die();
    mode_ = Mode::Dead;
    letGo();
    if (agent_) agent_->stop();
    for (Collider* c : object().getAll<Collider>()) c->setEnabled(false);
    play("Die");
    audio::Mixer::current().play(audio::findClip("enemy_down"), 1.0f, false);
    if (corpseTime > 0) engine().destroy(&object(), corpseTime);
    onKilled.emit(*this);
    killed().emit(*this);
}

}  // namespace mecha
