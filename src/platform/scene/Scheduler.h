#pragma once
// The scheduler: timed sequences (coroutines, platform/time/Sequence.h) and
// delayed or repeated calls, each owned by a component.
//
// Contract:
// - A sequence runs at once up to its first wait when it starts, then is resumed
//   by runSequences() once a frame at most, when its wait is over. One started in
//   a frame (outside the walk) is not resumed again in that frame.
// - Sequences end when their owner's object is destroyed or deactivated; one
//   stopped while it runs ends at its next wait (a running coroutine frame cannot
//   be destroyed).
// - Calls run in runCalls() when their game time has come, in the order they were
//   asked for; a repeated call runs again `rate` game seconds later.
// - Nothing here calls a lifecycle hook or frees an object; the engine tells it
//   which owners are gone (dropDead) before their memory goes.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/Sequence.h"

namespace mecha {

class Component;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler() { clear(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The clock the waits are measured against; the frame sets it at its start.
    void setNow(double gameTime, double realTime, uint64_t frame);

    // Sequences. start() refuses (0) an owner whose object is inactive or going.
    SequenceId start(Component* owner, Sequence s);
    // A child of the sequence running now, with its owner; the flag reads true
    // once the child has finished or was stopped.
    std::shared_ptr<const bool> startChild(Sequence s);
    void stop(Component* owner, SequenceId id);
    void stopAll(Component* owner);

    // Calls. owner may be null (the engine's own, e.g. a delayed destroy): such a
    // call ends only when it has run. [at: game time; rate < 0: once]
    void call(Component* owner, double at, float rate, std::function<void()> fn);
    void cancelCalls(Component* owner);

    // The frame's two walks (step 4).
    void runSequences();
    void runCalls();

    // Ends every sequence and call whose owner is marked dead (Component::dead_);
    // `anySequences` false skips the scan of sequences.
    void dropDead(bool anySequences);
    // Destroys every coroutine frame left (the engine's end).
    void clear();

private:
    // A sequence is two entries at the same index of two arrays: what the
    // frame's walk reads and writes (small, so the walk over thousands of them
    // and their coroutine frames stays in cache) and what only starting,
    // stopping and finishing need.
    struct SeqEntry {
        explicit SeqEntry(Sequence::Handle h) : handle(h) {}
        Sequence::Handle handle;
        // A copy of the wait, taken when the sequence suspends, so the walk reads
        // these entries (one array) and touches a coroutine frame only to resume it.
        double until = 0;
        // Low bits of the frame in which it was last resumed outside the frame's
        // walk (when it started): the walk skips it in that frame. (The walk
        // itself visits each entry once, so it does not update this.)
        uint32_t lastRun = 0;
        SequenceWait::Kind kind = SequenceWait::Frame;
        bool running = false;
        bool cancelled = false;
    };
    struct SeqOwner {
        Component* owner;
        SequenceId id;
        std::shared_ptr<bool> done;  // made for child sequences, which a parent waits on
    };
    struct Call {
        Component* owner;
        double at;
        float rate;
        std::function<void()> fn;
        bool cancelled = false;
    };

    size_t add(Sequence::Handle h, Component* owner);
    void cancel(size_t index);
    void resume(size_t index);
    void finish(size_t index);
    void dropFinished();
    void dropCancelledCalls();

    // One array, walked in order each frame. A resumed sequence may start others
    // and so move the array: entries are held by index across a resume.
    std::vector<SeqEntry> sequences_;
    std::vector<SeqOwner> owners_;  // same indices as sequences_
    std::vector<Call> calls_;
    SequenceId nextId_ = 1;
    static constexpr size_t kNone = size_t(-1);
    size_t running_ = kNone;  // index of the sequence running now
    size_t walking_ = kNone;  // the one the frame's walk resumed (its running flag is not set)
    size_t finished_ = 0;
    double gameTime_ = 0, realTime_ = 0;
    uint32_t frame_ = 0;  // low bits of the frame count
};

}  // namespace mecha
