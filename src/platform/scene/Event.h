#pragma once
// Events that game code listens to (a character's death, a kill, a landing).
//
// A listener is held by its Subscription token: the token is owned by the
// subscriber (a member of the listening component), and destroying it, or the
// component that holds it, removes the listener. So no callback can run after its
// component is gone, and a token that outlives its event does nothing.
//
//   class KillTally final : public Component {
//       Subscription onKill_;
//       void start() override {
//           onKill_ = EnemyAI::killed().add([this](EnemyAI&) { ++kill; });
//       }
//   };
//
// Listeners run in subscription order. A listener may cancel itself or others,
// subscribe new ones (they first hear the next emit) or emit again while the event
// runs. Process-wide events (ProcessEvent) lose every listener on
// processstate::resetAll. Main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/ProcessState.h"

namespace mecha {

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void remove(unsigned id) = 0;
};
}  // namespace detail

// A listener's hold on an event. Move-only; empty when default-constructed.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, unsigned id) : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            cancel();
            core_ = std::move(o.core_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    // Removes the listener now; safe when the event is gone or already reset.
    void cancel() {
        if (auto core = core_.lock()) core->remove(id_);
        core_.reset();
        id_ = 0;
    }

private:
    std::weak_ptr<detail::EventCore> core_;
    unsigned id_ = 0;
};

template <class... Args>
class Event {
public:
    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription add(std::function<void(Args...)> fn) {
        unsigned id = ++core_->nextId;
        core_->entries.push_back({id, std::move(fn)});
        return Subscription(core_, id);
    }
    void emit(Args... args) {
        std::shared_ptr<Core> core = core_;  // a listener may destroy the event's owner
        const size_t n = core->entries.size();  // listeners added now hear the next emit
        ++core->emitting;
        for (size_t i = 0; i < n && i < core->entries.size(); ++i)
            if (core->entries[i].fn) {
                auto fn = core->entries[i].fn;  // the call may add entries and move the vector
                fn(args...);
            }
        if (--core->emitting == 0) core->compact();
    }
    // Drops every listener; their tokens become empty handles.
    void clear() {
        for (auto& e : core_->entries) e.fn = nullptr;
        core_->compact();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : core_->entries) n += bool(e.fn);
        return n;
    }

private:
    struct Entry {
        unsigned id;
        std::function<void(Args...)> fn;
    };
    struct Core final : detail::EventCore {
        std::vector<Entry> entries;
        unsigned nextId = 0;
        int emitting = 0;
        void remove(unsigned id) override {
            for (auto& e : entries)
                if (e.id == id) e.fn = nullptr;
            compact();
        }
        // Removal only blanks an entry while an emit walks the list by index.
        void compact() {
            if (emitting == 0) std::erase_if(entries, [](const Entry& e) { return !e.fn; });
        }
    };
    std::shared_ptr<Core> core_;
};

// An event heard across the whole process (any hero's death, any enemy killed):
// it loses its listeners when the test harness resets process state.
template <class... Args>
class ProcessEvent final : public Event<Args...>, private processstate::Entry {
public:
    explicit ProcessEvent(std::string name = {}) : Entry(std::move(name)) {}
    void reset() override { this->clear(); }
};

}  // namespace mecha
