#include "platform/inbox/Inbox.h"

#include <utility>

namespace mecha {

void Inbox::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
}

std::size_t Inbox::drain() {
    {
        // Swap under the lock and run outside it: a task may post again, and a
        // worker must never wait while the main thread runs game code.
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return 0;
        running_.swap(queue_);
    }
    const std::size_t n = running_.size();
    // A task that throws would leave the rest unrun and the list half-cleared;
    // tasks are game code and do not throw, so plain iteration is enough.
    for (auto& task : running_) task();
    running_.clear();
    return n;
}

std::size_t Inbox::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace mecha
