#include "platform/scene/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace mecha {

namespace seqdetail {
Clock g_clock;
std::shared_ptr<const bool> startChild(Sequence child) { return Engine::current().startChildSequence(std::move(child)); }
}  // namespace seqdetail

void SequencePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError(std::string("a timed sequence failed: ") + e.what());
    } catch (...) {
        logError("a timed sequence failed");
    }
}

void Scheduler::clear() {
    for (auto& e : sequences_)
        if (e.handle) e.handle.destroy();
    sequences_.clear();
    owners_.clear();
    calls_.clear();
}

void Scheduler::setNow(double gameTime, double realTime, uint64_t frame) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    frame_ = uint32_t(frame);
}

// ---------------------------------------------------------------- sequences

void Scheduler::finish(size_t index) {
    SeqEntry& e = sequences_[index];
    SeqOwner& o = owners_[index];
    if (o.done) *o.done = true;
    ++finished_;
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
        if (o.owner) --o.owner->sequences_;
    }
}

void Scheduler::dropFinished() {
    finished_ = 0;
    size_t kept = 0;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (!sequences_[i].handle) continue;
        if (kept != i) {
            sequences_[kept] = sequences_[i];
            owners_[kept] = std::move(owners_[i]);
        }
        ++kept;
    }
    sequences_.erase(sequences_.begin() + kept, sequences_.end());
    owners_.erase(owners_.begin() + kept, owners_.end());
}

size_t Scheduler::add(Sequence::Handle h, Component* owner) {
    sequences_.emplace_back(h);
    owners_.push_back({owner, nextId_++, nullptr});
    ++owner->sequences_;
    return sequences_.size() - 1;
}

// Inlined into start: it runs once per started sequence.
[[gnu::always_inline]] inline void Scheduler::resume(size_t index) {
    size_t prev = running_;
    running_ = index;
    sequences_[index].running = true;
    Sequence::Handle h = sequences_[index].handle;
    h.resume();
    SeqEntry& e = sequences_[index];  // the array may have moved meanwhile
    e.running = false;
    running_ = prev;
    const SequenceWait& w = h.promise().wait;
    if (e.cancelled || w.kind == SequenceWait::Done) {
        finish(index);
        return;
    }
    e.kind = w.kind;
    e.until = w.until;
    e.lastRun = frame_;
}

SequenceId Scheduler::start(Component* owner, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return 0;
    if (!owner->object_->activeInHierarchy_ || owner->object_->destroying_) {
        logError("a timed sequence cannot start on inactive object \"" + owner->object_->name_ + "\"");
        h.destroy();
        return 0;
    }
    size_t index = add(h, owner);
    SequenceId id = owners_[index].id;
    resume(index);
    return id;
}

std::shared_ptr<const bool> Scheduler::startChild(Sequence s) {
    assert(running_ != kNone && "a child sequence is awaited from inside a sequence");
    Component* owner = owners_[running_].owner;
    Sequence::Handle h = s.release();
    if (!h) return std::make_shared<const bool>(true);
    // As start: nothing starts on an object that is off or going. A parent
    // whose object was switched off while it ran ends at its next wait; a child
    // started now would go on running on the inactive object.
    if (sequences_[running_].cancelled || !owner->object_->activeInHierarchy_ || owner->object_->destroying_) {
        h.destroy();
        return std::make_shared<const bool>(true);
    }
    size_t index = add(h, owner);
    owners_[index].done = std::make_shared<bool>(false);
    std::shared_ptr<const bool> done = owners_[index].done;
    resume(index);
    return done;
}

void Scheduler::cancel(size_t index) {
    SeqEntry& e = sequences_[index];
    if (!e.handle) return;
    if (e.running || index == walking_) {
        e.cancelled = true;  // ends when it next suspends: a running frame cannot be destroyed
    } else {
        finish(index);
    }
}

void Scheduler::stop(Component* owner, SequenceId id) {
    for (size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i].owner == owner && owners_[i].id == id) cancel(i);
}

void Scheduler::stopAll(Component* owner) {
    for (size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i].owner == owner) cancel(i);
}

void Scheduler::runSequences() {
    // The walk resumes each ready sequence itself rather than through resume():
    // this is the one loop that runs for every waiting sequence every frame, and
    // here the running sequence is always the walk's own (walking_), so neither
    // its running flag nor the previous running index needs saving.
    const uint32_t frame = frame_;
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        SeqEntry& e = sequences_[i];
        if (!e.handle || e.lastRun == frame) continue;  // suspended this frame: next frame at the earliest
        if (e.kind != SequenceWait::Frame) [[unlikely]] {  // most waits are for the next frame
            bool ready = false;
            switch (e.kind) {
                case SequenceWait::GameTime: ready = gameTime_ >= e.until; break;
                case SequenceWait::RealTime: ready = realTime_ >= e.until; break;
                case SequenceWait::Condition: ready = (*e.handle.promise().wait.condition)(); break;
                default: break;  // Done is never stored: a finished sequence is dropped
            }
            if (!ready) continue;
        }
        walking_ = running_ = i;
        Sequence::Handle h = e.handle;
        h.resume();
        SeqEntry& after = sequences_[i];  // the array may have moved meanwhile
        const SequenceWait& w = h.promise().wait;
        if (after.cancelled || w.kind == SequenceWait::Done) {
            finish(i);
            continue;
        }
        // lastRun stays: the walk visits each entry once, and only sequences
        // started (and so run once) outside it this frame need skipping.
        after.kind = w.kind;
        after.until = w.until;
    }
    walking_ = running_ = kNone;
    if (finished_) dropFinished();
}

// ---------------------------------------------------------------- calls

void Scheduler::call(Component* owner, double at, float rate, std::function<void()> fn) {
    calls_.push_back({owner, at, rate, std::move(fn)});
}

void Scheduler::cancelCalls(Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

void Scheduler::dropCancelledCalls() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
}

void Scheduler::runCalls() {
    for (size_t i = 0, n = calls_.size(); i < n; ++i) {
        if (calls_[i].cancelled || gameTime_ < calls_[i].at) continue;
        std::function<void()> fn = calls_[i].fn;  // the call may add calls and move the vector
        if (calls_[i].rate < 0)
            calls_[i].cancelled = true;
        else
            calls_[i].at += std::max(calls_[i].rate, 1e-4f);
        fn();
    }
    dropCancelledCalls();
}

void Scheduler::dropDead(bool anySequences) {
    if (anySequences)
        for (size_t i = 0; i < sequences_.size(); ++i)
            if (sequences_[i].handle && owners_[i].owner && owners_[i].owner->dead_) cancel(i);
    for (auto& c : calls_)
        if (!c.cancelled && c.owner && c.owner->dead_) c.cancelled = true;
    dropFinished();
    dropCancelledCalls();
}

}  // namespace mecha
