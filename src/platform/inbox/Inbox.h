#pragma once
// The one way into the main thread. Any thread (download workers, the Java side
// of the Android activity) posts a task; the main thread runs the tasks in the
// deliver step of the next frame, in the order they were posted, after input
// and the native host's own work (see Runtime.h). A task posted while the inbox
// is being drained waits for the next frame, so a task that posts again cannot
// keep a frame from ending.
//
// Tasks run on the main thread and may touch the scene; the posting thread must
// not. A task must not assume that the object it was made for is still alive:
// carry an ObjectRef (or Ref<T>) and check it, never a raw pointer.
//
// Lifetime: the inbox belongs to the runtime. Tasks still queued when it goes
// are destroyed without running. Whoever starts a thread that posts here joins
// it (or stops it posting) before the runtime is destroyed.
//
// This header depends on the standard library only, so any facility may take
// an Inbox& without depending on the rest of the composition folder.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace mecha {

class Inbox {
public:
    Inbox() = default;
    Inbox(const Inbox&) = delete;
    Inbox& operator=(const Inbox&) = delete;

    // Any thread. Never blocks for longer than a vector push under a lock.
    void post(std::function<void()> task);
    // Main thread, deliver step: runs what was posted before the call began and
    // returns how many tasks ran.
    std::size_t drain();
    // Any thread: tasks waiting (for tests and diagnostics).
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;  // guarded by mutex_
    std::vector<std::function<void()>> running_;  // main thread only; kept to reuse its capacity
};

}  // namespace mecha
