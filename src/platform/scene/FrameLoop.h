#pragma once
// The frame: the game clock, the facilities that take part in each frame, and
// the lists of components whose per-frame hooks it calls.
//
// The frame, in this order (Engine::frame):
//   1. deliver:   subsystems hand over what arrived (input events, finished
//                 downloads, native callback messages)
//   2. physics:   while the accumulator (game time) holds a 0.02 s step: every
//                 active component's fixedUpdate, then each subsystem's
//                 physicsStep (the physics world steps and reports triggers)
//   3. update:    start() for components that have not started, then update()
//   4. sequences: resume timed sequences whose wait is over; run due invokes
//                 (the Scheduler)
//   5. lateUpdate
//   6. render:    subsystems draw (none headless)
//   7. end:       the engine frees what destroy() marked, then performs a
//                 requested scene load
// Changes made while the world is walked are deferred to step 7 where it matters
// (destroy, scene loads): loading a scene at once (Engine::loadSceneNow) in the
// middle of a walk stops the process and names Engine::loadScene instead. A new
// component's start() runs before the next physics step after its creation and
// before its first update, whichever comes first: step 2 starts what is pending
// before each 0.02 s step, step 3 before update.
// The facilities' turns inside each step are written in platform/host/Runtime.h.
//
// Contract of this class: run() is steps 1 to 6. A component enlisted during a
// walk of a hook list waits for the next walk; the walks read one byte of each
// component (Component::runs_) and nothing of its object. Main thread only.
#include <cstdint>
#include <vector>

namespace mecha {

class Component;
class Scheduler;

// Engine facilities that take part in the frame (physics, input, audio, render).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void deliver() {}
    virtual void physicsStep(float /*dt*/) {}
    virtual void render() {}
    virtual void sceneLoaded() {}     // after the new scene's awake/onEnable
    virtual void sceneUnloading() {}  // before the old scene's objects are freed
};

class FrameLoop {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // game seconds per physics step
    static constexpr float kMaxFrameTime = 0.1f;     // real seconds; a stalled frame is cut to this

    explicit FrameLoop(Scheduler& scheduler) : scheduler_(scheduler) {}
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Steps 1 to 6 of one frame; realDt in real seconds.
    void run(float realDt);

    double time() const { return time_; }
    double realTime() const { return realTime_; }
    // Inside the physics step this is the fixed step.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }

    void addSubsystem(Subsystem* s);
    void removeSubsystem(Subsystem* s);
    const std::vector<Subsystem*>& subsystems() const { return subsystems_; }

    // A new component joins the hook lists its class overrides.
    void enlist(Component* c);
    // Its start() runs before its next physics step or update.
    void queueStart(Component* c);
    // Drops every component marked dead (Component::dead_) from the lists.
    void dropDead();

private:
    void runPhysics(float gameDt);
    void runStarts();
    template <class Fn> void runHook(std::vector<Component*>& list, Fn fn);

    Scheduler& scheduler_;
    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_, pendingStart_;
    std::vector<Subsystem*> subsystems_;
    double time_ = 0, realTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    bool inFixedStep_ = false;
    uint64_t frameCount_ = 0;
};

}  // namespace mecha
