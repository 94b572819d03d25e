#pragma once
// Timed sequences: C++20 coroutines that wait in game time, for a condition, for
// the next frame or for an asynchronous result, and are resumed by the frame loop
// (step 4 of the frame, see FrameLoop.h). A sequence belongs to a component's scene
// object and ends when that object is destroyed or deactivated.
//
//   Sequence Loading::run() {
//       co_await seconds(3);          // game seconds: follows the time scale
//       engine().loadScene("MainMenu");
//   }
//   ... startSequence(run());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace mecha {

using SequenceId = uint64_t;

struct SequencePromise;

class Sequence {
public:
    using promise_type = SequencePromise;
    using Handle = std::coroutine_handle<SequencePromise>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence inside another runs it as a child with the same owner;
    // the parent goes on when the child has finished.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_;
};

// What a suspended sequence waits for. Filled by the awaitables below, read by
// the scheduler.
struct SequenceWait {
    // Done: the sequence has run to its end (set by final_suspend).
    enum Kind : uint8_t { Frame, GameTime, RealTime, Condition, Done } kind = Frame;
    double until = 0;  // GameTime/RealTime: clock reading to reach
    // Condition: checked once per frame. Behind a pointer so the promise stays
    // small: the frame loop touches each waiting frame every frame.
    std::unique_ptr<std::function<bool()>> condition;
};

// Kept to the wait alone (24 bytes), so that each coroutine frame is as small
// as it can be: the frame loop walks thousands of them.
struct SequencePromise {
    SequenceWait wait;
    bool finished() const { return wait.kind == SequenceWait::Done; }
    Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        wait.kind = SequenceWait::Done;
        return {};
    }
    void return_void() {}
    void unhandled_exception();
};

namespace seqdetail {
// The scheduler's clock readings, kept where an awaitable can read them without a call.
struct Clock {
    double game = 0, real = 0;
};
extern Clock g_clock;
inline double gameTime() { return g_clock.game; }
inline double realTime() { return g_clock.real; }
// Starts a child sequence under the owner of the sequence that is running now;
// returns a flag that reads true once the child has finished (or was stopped).
std::shared_ptr<const bool> startChild(Sequence child);

inline void suspendOn(std::coroutine_handle<SequencePromise> h, SequenceWait::Kind kind, double until) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.until = until;
    if (w.condition) w.condition.reset();
}
inline void suspendOn(std::coroutine_handle<SequencePromise> h, std::function<bool()> cond) {
    auto& w = h.promise().wait;
    w.kind = SequenceWait::Condition;
    w.condition = std::make_unique<std::function<bool()>>(std::move(cond));
}
}  // namespace seqdetail

// Wait this many seconds of game time (real time × time scale).
struct seconds {
    double duration;
    explicit seconds(double s) : duration(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const {
        seqdetail::suspendOn(h, SequenceWait::GameTime, seqdetail::gameTime() + duration);
    }
    void await_resume() const noexcept {}
};

// Wait this many seconds of real time, whatever the time scale (pause menus).
struct realSeconds {
    double duration;
    explicit realSeconds(double s) : duration(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const {
        seqdetail::suspendOn(h, SequenceWait::RealTime, seqdetail::realTime() + duration);
    }
    void await_resume() const noexcept {}
};

// Wait until the predicate holds: tested at once, then once per frame.
struct until {
    std::function<bool()> predicate;
    explicit until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<SequencePromise> h) {
        seqdetail::suspendOn(h, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

struct nextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const {
        seqdetail::suspendOn(h, SequenceWait::Frame, 0);
    }
    void await_resume() const noexcept {}
};

// The await point for asynchronous requests (downloads, native queries): the
// producer fills the value and calls complete() on the main thread; a sequence
// that co_awaits the pending result resumes in the frame after that.
template <class T>
class Pending {
public:
    Pending() : state_(std::make_shared<State>()) {}
    void complete(T value) { state_->value = std::move(value); state_->done = true; }
    bool done() const { return state_->done; }
    const T& value() const { return state_->value; }

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const {
        auto s = state_;
        seqdetail::suspendOn(h, [s] { return s->done; });
    }
    T await_resume() const { return state_->value; }

private:
    struct State { bool done = false; T value{}; };
    std::shared_ptr<State> state_;
};

struct Sequence::ChildAwaiter {
    Sequence child;
    std::shared_ptr<const bool> done;
    bool await_ready() {
        done = seqdetail::startChild(std::move(child));
        return *done;
    }
    void await_suspend(std::coroutine_handle<SequencePromise> h) {
        auto d = done;
        seqdetail::suspendOn(h, [d] { return *d; });
    }
    void await_resume() const noexcept {}
};

inline Sequence::ChildAwaiter Sequence::operator co_await() && { return ChildAwaiter{std::move(*this), nullptr}; }

}  // namespace mecha
