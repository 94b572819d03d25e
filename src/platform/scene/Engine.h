#pragma once
// The scene runtime: the object table, the frame loop, scene loading and the
// game clock. One thread; everything here is main-thread only.
//
// The frame, in this order (Engine::frame):
//   1. deliver:   subsystems hand over what arrived (input events, finished
//                 downloads, native callback messages)
//   2. physics:   while the accumulator (game time) holds a 0.02 s step: every
//                 active component's fixedUpdate, then each subsystem's
//                 physicsStep (the physics world steps and reports triggers)
//   3. update:    start() for components that have not started, then update()
//   4. sequences: resume timed sequences whose wait is over; run due invokes
//   5. lateUpdate
//   6. render:    subsystems draw (none headless)
//   7. end:       free what destroy() marked, then perform a requested scene load
// Changes made while the world is walked are deferred to step 7 where it matters
// (destroy, scene loads). A new component's start() runs before the next physics
// step after its creation and before its first update, whichever comes first:
// step 2 starts what is pending before each 0.02 s step, step 3 before update.
// The facilities' turns inside each step are written in platform/host/Runtime.h.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace mecha {

struct SceneData;

// A template object stored in assets/prefabs, copied into the scene at run time.
struct Template {
    std::string name;
    std::shared_ptr<const SceneData> data;
    explicit operator bool() const { return data != nullptr; }
};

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

class Engine {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // game seconds per physics step
    static constexpr float kMaxFrameTime = 0.1f;     // real seconds; a stalled frame is cut to this

    // assetDir holds scenes/, prefabs/ and scenes/build.json.
    explicit Engine(std::string assetDir);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that components talk to. Exactly one exists at a time.
    static Engine& current();
    static bool exists();
    // Different for every engine the process makes (never 0); handles carry it.
    uint32_t id() const { return id_; }

    // Objects.
    SceneObject* create(std::string name, SceneObject* parent = nullptr);
    SceneObject* resolve(ObjectRef ref) const;
    // Marks the object and its children; they are freed at the end of the frame
    // (or after `delay` game seconds) and lookups skip them from now on.
    void destroy(SceneObject* object, float delay = 0);
    void destroy(ObjectRef ref, float delay = 0) { if (auto* o = ref.get()) destroy(o, delay); }
    // The object's root survives scene loads from now on.
    void dontDestroyOnLoad(SceneObject* object);
    SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr);

    // Lookups see active objects only, as a player's world would.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // By name, or by path from the top when it starts with '/'.
    SceneObject* find(std::string_view nameOrPath) const;
    // Path lookup that also sees inactive objects (tests, tools, the harness).
    SceneObject* findPath(std::string_view path) const;
    template <class T> T* findObjectOfType() const {
        for (auto* o : liveObjects())
            if (o->activeInHierarchy() && !o->destroying())
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled()) return t;
        return nullptr;
    }
    std::vector<SceneObject*> roots() const;
    const std::vector<SceneObject*>& liveObjects() const { return objects_; }
    size_t objectCount() const { return liveCount_; }

    // Scenes. The load happens at the end of the frame and replaces every loaded
    // object except those kept alive.
    void loadScene(std::string name);
    void loadScene(int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const;
    const std::vector<std::string>& buildList() const { return buildList_; }
    const std::string& assetDir() const { return assetDir_; }
    // Loads at once, outside a frame (app start, tests). False and fatalError() set on failure.
    bool loadSceneNow(const std::string& name);
    // A scene that failed to load stops the app with this message.
    const std::string& fatalError() const { return fatalError_; }

    // Sends a callback message as the native host does: to the active object of
    // that name, to an operation its components describe as bindable. Anything
    // else is dropped with a log line. Returns whether an operation ran.
    bool sendMessage(std::string_view objectName, std::string_view method, std::string_view text);

    // Time.
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    // Inside the physics step this is the fixed step.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }

    // One frame; realDt in real seconds.
    void frame(float realDt);
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    void addSubsystem(Subsystem* s);
    void removeSubsystem(Subsystem* s);

    // Sequences and invokes (used by Component).
    SequenceId startSequence(Component* owner, Sequence s);
    void stopSequence(Component* owner, SequenceId id);
    void stopSequences(Component* owner);
    void invoke(Component* owner, std::function<void()> fn, float delay, float rate);
    void cancelInvokes(Component* owner);
    std::shared_ptr<const bool> startChildSequence(Sequence s);

    // Called by SceneObject and Component when their state changes.
    void objectActivated(SceneObject* o);
    void objectDeactivated(SceneObject* o);
    void componentAttached(Component* c);
    void componentEnabledChanged(Component* c);
    void tagChanged(SceneObject* o, const std::string& oldTag);

    // Placement used by the scene loader: objects are built in the dark, fields
    // filled, then brought to life in order (awake, onEnable).
    SceneObject* createDormant(std::string name, SceneObject* parent);
    void bringToLife(const std::vector<SceneObject*>& objects);

private:
    struct Slot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 1;
    };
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
    struct Timer {
        Component* owner;      // nullptr for engine timers (delayed destroy)
        ObjectRef target;
        double at;
        float rate;            // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };

    void runPhysics(float gameDt);
    void runStarts();
    template <class Fn> void runHook(std::vector<Component*>& list, Fn fn);
    void runSequences();
    void runTimers();
    void endOfFrame();
    void freeMarked();
    void freeObject(SceneObject* o);
    void markDestroy(SceneObject* o);
    void performSceneLoad();
    bool instantiateScene(const std::string& name);
    size_t addSequence(Sequence::Handle h, Component* owner);
    void cancelSequence(size_t index);
    void resume(size_t index);
    void finish(size_t index);
    void dropFinishedSequences();
    void queueStart(Component* c);

    std::string assetDir_;
    uint32_t id_ = 0;
    std::vector<std::string> buildList_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveCount_ = 0;
    std::unordered_map<std::string, std::vector<SceneObject*>> byTag_;

    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_, pendingStart_;
    std::vector<Subsystem*> subsystems_;
    // One array, walked in order each frame. A resumed sequence may start others
    // and so move the array: entries are held by index across a resume.
    std::vector<SeqEntry> sequences_;
    std::vector<SeqOwner> seqOwners_;  // same indices as sequences_
    std::vector<Timer> timers_;
    std::vector<SceneObject*> marked_;
    SequenceId nextSequenceId_ = 1;
    static constexpr size_t kNoSequence = size_t(-1);
    size_t runningSequence_ = kNoSequence;  // index of the sequence running now
    size_t walking_ = kNoSequence;  // the one the frame's walk resumed (its running flag is not set)
    size_t finishedSequences_ = 0;
    std::vector<SceneObject*> objects_;  // live objects in creation order
    std::unordered_map<std::string, std::shared_ptr<const SceneData>> sceneCache_;

    std::string sceneName_;
    std::string pendingScene_;
    bool loadPending_ = false;
    std::string fatalError_;

    double time_ = 0, realTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    bool inFixedStep_ = false;
    uint64_t frameCount_ = 0;
    bool quit_ = false;
};

inline Engine& engine() { return Engine::current(); }

}  // namespace mecha
