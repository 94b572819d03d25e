#pragma once
// A list of callbacks that game code subscribes to (death, kills, landing).
// Callbacks run in subscription order; one may unsubscribe itself or others
// while the event runs. Main thread only.
#include <functional>
#include <utility>
#include <vector>

namespace mecha {

template <class... Args>
class Event {
public:
    using Id = unsigned;
    Id add(std::function<void(Args...)> fn) {
        entries_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void remove(Id id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
    }
    void clear() { entries_.clear(); }
    void emit(Args... args) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].fn) {
                auto fn = entries_[i].fn;  // the call may add entries and move the vector
                fn(args...);
            }
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Id id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> entries_;
    Id nextId_ = 0;
};

}  // namespace mecha
