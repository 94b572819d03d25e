#include "platform/scene/FrameLoop.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Scheduler.h"

namespace mecha {

void FrameLoop::addSubsystem(Subsystem* s) { subsystems_.push_back(s); }
void FrameLoop::removeSubsystem(Subsystem* s) {
    subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
}

void FrameLoop::enlist(Component* c) {
    if (c->hooks_ & kHookUpdate) updates_.push_back(c);
    if (c->hooks_ & kHookLateUpdate) lateUpdates_.push_back(c);
    if (c->hooks_ & kHookFixedUpdate) fixedUpdates_.push_back(c);
}

void FrameLoop::queueStart(Component* c) {
    if (!c->started_) pendingStart_.push_back(c);
}

void FrameLoop::dropDead() {
    auto dead = [](Component* c) { return c->dead_; };
    for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_, &pendingStart_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
}

template <class Fn>
void FrameLoop::runHook(std::vector<Component*>& list, Fn fn) {
    // Components added during the walk wait for the next one.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        // Components (and the objects their hooks move) lie all over the heap:
        // asked for ahead, a world of many thousands of them arrives from
        // memory while the hooks before run, as it would for a small one.
        if (i + 8 < n) __builtin_prefetch(list[i + 8]);
        if (i + 4 < n) __builtin_prefetch(list[i + 4]->object_);
        Component* c = list[i];
        // runs_ sums up started, enabled, active in the hierarchy and not doomed, so
        // the walk reads one byte of each component and nothing of its object.
        if (c->runs_) fn(c);
    }
}

void FrameLoop::runStarts() {
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // requeued when it is enabled again
        c->started_ = true;
        c->refreshRuns();
        c->start();
    }
    pendingStart_.clear();
}

void FrameLoop::runPhysics(float gameDt) {
    accumulator_ += gameDt;
    while (accumulator_ >= kFixedDeltaTime) {
        accumulator_ -= kFixedDeltaTime;
        // A component made since the last step (in the last frame, or in the step
        // before this one) starts before it takes part in a step.
        if (!pendingStart_.empty()) runStarts();
        inFixedStep_ = true;
        runHook(fixedUpdates_, [](Component* c) { c->fixedUpdate(); });
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->physicsStep(kFixedDeltaTime);
        inFixedStep_ = false;
    }
}

void FrameLoop::run(float realDt) {
    if (realDt < 0) realDt = 0;
    if (realDt > kMaxFrameTime) realDt = kMaxFrameTime;
    ++frameCount_;
    unscaledDeltaTime_ = realDt;
    deltaTime_ = realDt * timeScale_;
    time_ += deltaTime_;
    realTime_ += realDt;
    seqdetail::g_clock = {time_, realTime_};
    scheduler_.setNow(time_, realTime_, frameCount_);

    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->deliver();
    runPhysics(deltaTime_);
    runStarts();
    runHook(updates_, [](Component* c) { c->update(); });
    scheduler_.runSequences();
    scheduler_.runCalls();
    runHook(lateUpdates_, [](Component* c) { c->lateUpdate(); });
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->render();
}

}  // namespace mecha
