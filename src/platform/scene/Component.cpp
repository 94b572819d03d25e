/*
 * Passes a component's enable changes, sequences and timers to the current Engine, with the
 * component itself as their owner.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace mecha {

ObjectRef Component::objectRef() const { return object_->ref(); }

bool Component::isActiveAndEnabled() const {
    // Marking for destruction leaves the hierarchy flag set, so it needs its own test.
    return enabled_ && object_->activeInHierarchy() && !object_->destroying();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored first, because the engine reads it to choose onEnable or onDisable.
    enabled_ = enabled;
    Engine::current().componentEnabledChanged(this);
}

SequenceId Component::startSequence(Sequence sequence) { return Engine::current().startSequence(this, std::move(sequence)); }
void Component::stopSequence(SequenceId id) { Engine::current().stopSequence(this, id); }
void Component::stopAllSequences() { Engine::current().stopSequences(this); }
// The negative rate makes runTimers cancel the timer as it fires.
void Component::invoke(std::function<void()> fn, float delay) { Engine::current().invoke(this, std::move(fn), delay, -1); }
void Component::invokeRepeating(std::function<void()> fn, float delay, float rate) {
    // Rate 0 still repeats, at most once per frame.
    Engine::current().invoke(this, std::move(fn), delay, rate);
}
void Component::cancelInvoke() { Engine::current().cancelInvokes(this); }

}  // namespace mecha
