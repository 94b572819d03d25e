#pragma once
// The scene runtime's front: what components and the app talk to. One thread;
// everything here is main-thread only. Its parts, each with its own contract:
//   ObjectTable.h  the objects, their handles and lookups
//   Scheduler.h    timed sequences and delayed calls
//   FrameLoop.h    the clock, the subsystems and the frame's order (read there)
// The engine itself keeps the lifecycle of objects and components (awake,
// onEnable, onDisable, onDestroy as objects are placed, switched and freed)
// and scene loading, which replaces the table's contents at the end of a frame.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/FrameLoop.h"
#include "platform/scene/ObjectTable.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/SceneObject.h"

namespace mecha {

struct SceneData;

// A template object stored in assets/prefabs, copied into the scene at run time.
struct Template {
    std::string name;
    std::shared_ptr<const SceneData> data;
    explicit operator bool() const { return data != nullptr; }
};

class Engine {
public:
    static constexpr float kFixedDeltaTime = FrameLoop::kFixedDeltaTime;
    static constexpr float kMaxFrameTime = FrameLoop::kMaxFrameTime;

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
    SceneObject* resolve(ObjectRef ref) const { return objects_.resolve(ref); }
    // Marks the object and its children; they are freed at the end of the frame
    // (or after `delay` game seconds) and lookups skip them from now on.
    void destroy(SceneObject* object, float delay = 0);
    void destroy(ObjectRef ref, float delay = 0) { if (auto* o = ref.get()) destroy(o, delay); }
    // The object's root survives scene loads from now on.
    void dontDestroyOnLoad(SceneObject* object);
    SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr);

    // Lookups see active objects only, as a player's world would.
    SceneObject* findWithTag(std::string_view tag) const { return objects_.findWithTag(tag); }
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const { return objects_.findAllWithTag(tag); }
    // By name, or by path from the top when it starts with '/'.
    SceneObject* find(std::string_view nameOrPath) const { return objects_.find(nameOrPath); }
    // Path lookup that also sees inactive objects (tests, tools, the harness).
    SceneObject* findPath(std::string_view path) const { return objects_.findPath(path); }
    // The enabled T on an active object that comes first in the object list
    // (and first on its object). It reads the lists of T's classes only, so it
    // costs what the T components cost, whatever the size of the scene.
    template <class T> T* findObjectOfType() const {
        T* best = nullptr;
        const Component* bestComponent = nullptr;
        const auto& lists = objects_.byClass();
        for (size_t k = 0; k < lists.size(); ++k) {
            const auto& list = lists[k];
            if (list.empty() || (k != 0 && !isA<T>(list.front()))) continue;
            for (Component* c : list) {
                T* t = componentAs<T>(c);
                if (!t || !c->enabled() || !c->object().activeInHierarchy() || c->object().destroying()) continue;
                if (!best || comesBefore(c, bestComponent)) {
                    best = t;
                    bestComponent = c;
                }
            }
        }
        return best;
    }
    // Every T on a placed object, active or not (marked ones until they are
    // freed): class by class, in the order they were attached.
    template <class T> std::vector<T*> allOfType() const {
        std::vector<T*> out;
        const auto& lists = objects_.byClass();
        for (size_t k = 0; k < lists.size(); ++k) {
            const auto& list = lists[k];
            if (list.empty() || (k != 0 && !isA<T>(list.front()))) continue;
            for (Component* c : list)
                if (T* t = componentAs<T>(c)) out.push_back(t);
        }
        return out;
    }
    std::vector<SceneObject*> roots() const { return objects_.roots(); }
    const std::vector<SceneObject*>& liveObjects() const { return objects_.all(); }
    size_t objectCount() const { return objects_.count(); }

    // Scenes. The load happens at the end of the frame and replaces every loaded
    // object except those kept alive. This is the form for components, hooks,
    // sequences and callbacks.
    void loadScene(std::string name);
    void loadScene(int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const;
    const std::vector<std::string>& buildList() const { return buildList_; }
    const std::string& assetDir() const { return assetDir_; }
    // Loads at once, outside a frame (app start, tests, the harness between
    // frames). False and fatalError() set on failure. Called while the engine
    // walks objects or hooks (inside the frame, a lifecycle hook or another
    // load) it would free the world under the walk: it stops the process with a
    // message that names loadScene, the deferred form, instead.
    bool loadSceneNow(const std::string& name);
    // A scene that failed to load stops the app with this message.
    const std::string& fatalError() const { return fatalError_; }

    // Sends a callback message as the native host does: to the active object of
    // that name, to an operation its components describe as bindable. Anything
    // else is dropped with a log line. Returns whether an operation ran.
    bool sendMessage(std::string_view objectName, std::string_view method, std::string_view text);

    // Time.
    double time() const { return frame_.time(); }
    double realTime() const { return frame_.realTime(); }
    // Inside the physics step this is the fixed step.
    float deltaTime() const { return frame_.deltaTime(); }
    float unscaledDeltaTime() const { return frame_.unscaledDeltaTime(); }
    float timeScale() const { return frame_.timeScale(); }
    void setTimeScale(float scale) { frame_.setTimeScale(scale); }
    uint64_t frameCount() const { return frame_.frameCount(); }

    // One frame (FrameLoop.h has the order); realDt in real seconds.
    void frame(float realDt);
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    void addSubsystem(Subsystem* s) { frame_.addSubsystem(s); }
    void removeSubsystem(Subsystem* s) { frame_.removeSubsystem(s); }

    // Sequences and invokes (used by Component).
    SequenceId startSequence(Component* owner, Sequence s) { return scheduler_.start(owner, std::move(s)); }
    void stopSequence(Component* owner, SequenceId id) { scheduler_.stop(owner, id); }
    void stopSequences(Component* owner) { scheduler_.stopAll(owner); }
    void invoke(Component* owner, std::function<void()> fn, float delay, float rate);
    void cancelInvokes(Component* owner) { scheduler_.cancelCalls(owner); }
    std::shared_ptr<const bool> startChildSequence(Sequence s) { return scheduler_.startChild(std::move(s)); }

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
    // While one is alive the engine is walking objects or hooks (what is named
    // is the walk, for the message).
    class Walk {
    public:
        Walk(Engine& e, const char* what) : e_(e), outer_(e.walk_) { e.walk_ = what; }
        ~Walk() { e_.walk_ = outer_; }
    private:
        Engine& e_;
        const char* outer_;
    };

    // a's object comes before b's in the object list, or a comes before b on one object.
    static bool comesBefore(const Component* a, const Component* b);
    void endOfFrame();
    void freeMarked();
    void performSceneLoad();
    bool instantiateScene(const std::string& name);

    std::string assetDir_;
    uint32_t id_ = 0;
    std::vector<std::string> buildList_;
    ObjectTable objects_;
    Scheduler scheduler_;
    FrameLoop frame_{scheduler_};
    std::unordered_map<std::string, std::shared_ptr<const SceneData>> sceneCache_;

    std::string sceneName_;
    std::string pendingScene_;
    bool loadPending_ = false;
    std::string fatalError_;
    const char* walk_ = nullptr;  // the walk under way, if any
    bool quit_ = false;
};

inline Engine& engine() { return Engine::current(); }

}  // namespace mecha
