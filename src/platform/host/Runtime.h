#pragma once
// The running game in one object: the engine and every facility, built in one
// fixed order and stepped in one fixed order. The app, the test harness, the
// benchmarks and the Android activity all build the game through it, so the
// order below exists nowhere else.
//
// Built in this order (and destroyed in the reverse one):
//   engine       the object table, scene loading, the game clock
//   input        the process's input state, reset for a fresh run
//   native host  the process's host (NativeHost.h), joined to this inbox
//   downloads    libcurl on one worker thread (net/Http.h)
//   navigation   Recast/Detour: navmesh and crowd
//   physics      Bullet: bodies, colliders, triggers
//   audio        the mixer (a silent device headless)
//   presentation the window, the GL renderer and the interface layout; or,
//                headless, no window and no GL with the same layout and taps
//   game start   RuntimeOptions::startGame: the game's objects that must exist
//                before the first frame (the advert bridge)
//
// One frame, frame(realDt): the engine's seven steps (FrameLoop.h), with the
// facilities taking their turn in each step in this order:
//   1. deliver   input (window events, then the frame's key and pointer
//                state; taps reach the interface here), native host (its own
//                work, e.g. the simulated publisher's timers), inbox (what other
//                threads and the native host posted, e.g. callback messages;
//                see Inbox.h), downloads (finished transfers are handed to
//                their requests), navigation, physics, audio (the mixer
//                advances by the real frame time)
//   2. physics   per 0.02 s step of game time: components' fixedUpdate, then
//                navigation (agents move their objects), then physics (kinematic
//                bodies follow them, dynamic bodies move, triggers report)
//   3-5.         start/update, sequences and invokes, lateUpdate (components only)
//   6. render    presentation gathers the 3D frame and the interface mesh and
//                draws them (headless: nothing is drawn)
//   7. end       destroy what was marked, then a requested scene load; the
//                facilities hear sceneUnloading/sceneLoaded in the build order
//
// A new component's start() runs before the physics step that follows its
// creation, and before its first update when no step comes first: whatever is
// waiting to start is started before each 0.02 s step and again before update.
// So a component made in update, a sequence or lateUpdate starts at the head of
// the next frame's physics; one made in fixedUpdate or a trigger call starts
// before the next step of the same frame, or before that frame's update.
//
// Main thread only, except inbox().post(). One at a time, like the engine.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/inbox/Inbox.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/net/Http.h"
#include "platform/render/Presentation.h"
#include "platform/scene/Engine.h"

namespace mecha {

class NavWorld;
class PhysicsWorld;
namespace audio {
class Mixer;
}

struct RuntimeOptions {
    std::string assetDir;  // holds scenes/, prefabs/ and scenes/build.json
    // headless: no window and no GL (tests, scenario runs, benchmarks).
    PresentationOptions presentation{.headless = true};
    net::HttpOptions downloads;
    NavBuildSettings navigation;
    // The game's own component types, registered after the platform's (once per
    // process; the registry keeps them).
    std::function<void()> registerGameTypes;
    // The game's own start of a run, once every facility exists and before the
    // first frame (objects that must hear the native host from the first frame).
    std::function<void(Engine&)> startGame;
    // Moving bodies and agents drawn where they are between physics steps
    // (PhysicsWorld::setRenderSmoothing). Default: on with a window.
    std::optional<bool> renderSmoothing;
};

// Sees every frame the runtime runs (a recording, a replay): before it, with
// the real frame time it was given (which a replay replaces), and after it.
class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    virtual void beforeFrame(float& realDt) = 0;
    virtual void afterFrame() = 0;
};

class Runtime {
public:
    // nullptr and `error` set when the presentation cannot be made (no display,
    // no OpenGL 3.3 context). Headless never fails.
    static std::unique_ptr<Runtime> create(RuntimeOptions options, std::string& error);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& engine() { return *engine_; }
    net::Http& downloads() { return *downloads_; }
    NavWorld& navigation() { return *navigation_; }
    PhysicsWorld& physics() { return *physics_; }
    Presentation& presentation() { return *presentation_; }
    Inbox& inbox() { return inbox_; }

    // One frame of realDt real seconds (capped as Engine::frame says). In the
    // background (Presentation::suspended(), a phone's app paused) no frame
    // runs: only the window's events are read, so the game clock and its
    // timers, the sequences and the sound stand still; the first frame after
    // coming back lasts one 1/60 s frame, whatever time went by.
    void frame(float realDt);
    // nullptr: none. The watcher outlives its frames or is taken off first.
    void setFrameWatcher(FrameWatcher* watcher) { watcher_ = watcher; }

    // Tests: each facility's turn in a step is reported by name ("input",
    // "native host", "inbox", "downloads", "navigation", "physics", "audio",
    // "presentation") before it runs. nullptr stops the reports.
    void setTrace(std::function<void(std::string_view)> trace) { trace_ = std::move(trace); }

private:
    class Steps;
    explicit Runtime(const RuntimeOptions& options);
    void turn(std::string_view facility) {
        if (trace_) trace_(facility);
    }

    Inbox inbox_;  // first in, last out: tasks queued at the end die with it
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<net::Http> downloads_;
    std::unique_ptr<NavWorld> navigation_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<audio::Mixer> mixer_;
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<Steps> steps_;
    std::function<void(std::string_view)> trace_;
    bool resumed_ = false;  // back from the background since the last frame
    FrameWatcher* watcher_ = nullptr;
};

}  // namespace mecha
