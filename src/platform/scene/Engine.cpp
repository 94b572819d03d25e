// The engine's front, in three parts:
//   the engine: one at a time, its identity and its build list
//   lifecycle:  objects placed, switched on and off, destroyed and freed, with
//               their components' hooks
//   scenes:     loading (deferred to the end of the frame, or at once outside
//               any walk) and native callback messages
// The object table, the scheduler and the frame are in their own files.
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneLoader.h"

namespace mecha {
namespace {
Engine* g_current = nullptr;
uint32_t g_lastEngineId = 0;

uint32_t nextEngineId() {
    if (++g_lastEngineId == 0) ++g_lastEngineId;
    return g_lastEngineId;
}
}  // namespace

// ---------------------------------------------------------------- the engine

Engine& Engine::current() {
    assert(g_current && "no Engine exists");
    return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

Engine::Engine(std::string assetDir) : assetDir_(std::move(assetDir)), id_(nextEngineId()), objects_(id_) {
    if (g_current) {
        // Components reach the engine through Engine::current(): two at once would
        // send them to the wrong world. A programmer's mistake, so stop loudly.
        logError("a second Engine was created while one exists");
        std::abort();
    }
    g_current = this;
    seqdetail::g_clock = {};
    // A broken build list stops the app like a broken scene: with its message
    // and a non-zero status, never with an exception out of here.
    std::error_code ec;
    if (std::filesystem::exists(assetDir_ + "/scenes/build.json", ec)) {
        try {
            buildList_ = loadBuildList(assetDir_);
        } catch (const LoadError& e) {
            fatalError_ = e.what();
            logError(fatalError_);
            quit_ = true;
        } catch (const std::exception& e) {
            fatalError_ = assetDir_ + "/scenes/build.json: " + e.what();
            logError(fatalError_);
            quit_ = true;
        }
    }
}

Engine::~Engine() {
    for (auto* o : objects_.all())
        if (!o->parent_) objects_.mark(o);
    freeMarked();
    scheduler_.clear();
    g_current = nullptr;
}

// ---------------------------------------------------------------- lifecycle

SceneObject* Engine::createDormant(std::string name, SceneObject* parent) {
    return objects_.place(*this, std::move(name), parent);
}

void Engine::bringToLife(const std::vector<SceneObject*>& objects) {
    Walk walk(*this, "awake/onEnable of objects being placed");
    // Everything is placed and active first, so that awake() of one object finds
    // the others of its scene, as a loaded scene would.
    for (auto* o : objects) {
        o->live_ = true;
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    }
    for (auto* o : objects)
        if (o->activeInHierarchy_ && !o->destroying_) objectActivated(o);
}

SceneObject* Engine::create(std::string name, SceneObject* parent) {
    SceneObject* o = createDormant(std::move(name), parent);
    bringToLife({o});
    return o;
}

SceneObject* Engine::instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
    assert(t.data && "instantiate of an empty template");
    Pose pose{position, rotation};
    auto objects = instantiateData(*this, *t.data, parent, &pose);
    bringToLife(objects);
    return objects.empty() ? nullptr : objects.front();
}

SceneObject* Engine::instantiate(const Template& t, SceneObject* parent) {
    assert(t.data && "instantiate of an empty template");
    auto objects = instantiateData(*this, *t.data, parent, nullptr);
    bringToLife(objects);
    return objects.empty() ? nullptr : objects.front();
}

void Engine::destroy(SceneObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        ObjectRef ref = object->ref();
        scheduler_.call(nullptr, time() + delay, -1, [this, ref] {
            if (auto* o = ref.get()) objects_.mark(o);
        });
        return;
    }
    objects_.mark(object);
}

void Engine::dontDestroyOnLoad(SceneObject* object) { object->root()->keepAlive_ = true; }

void Engine::freeMarked() {
    if (objects_.marked().empty()) return;
    Walk walk(*this, "onDisable/onDestroy of objects being freed");
    // Hooks first, for everything marked (hooks may mark more), then free.
    for (size_t i = 0; i < objects_.marked().size(); ++i) {
        SceneObject* o = objects_.marked()[i];
        for (size_t ci = 0; ci < o->components_.size(); ++ci) {
            Component* c = o->components_[ci].get();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->refreshRuns();
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
        }
    }
    std::vector<SceneObject*> dying = objects_.takeMarked();
    // The scheduler and the frame forget the dying components before the table
    // frees them.
    bool anySequences = false;
    for (auto* o : dying)
        for (auto& c : o->components_) {
            c->dead_ = true;
            anySequences = anySequences || c->sequences_;
        }
    scheduler_.dropDead(anySequences);
    frame_.dropDead();
    objects_.free(dying);
}

void Engine::objectActivated(SceneObject* o) {
    if (!o->live_) return;
    Walk walk(*this, "awake/onEnable");
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
            if (!o->activeInHierarchy_ || o->destroying_) return;  // awake may switch its own object off
        }
        if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->refreshRuns();
            c->onEnable();
            frame_.queueStart(c);
            if (!o->activeInHierarchy_) return;  // onEnable switched its object off again
        }
    }
}

void Engine::objectDeactivated(SceneObject* o) {
    Walk walk(*this, "onDisable");
    // By index: onDisable may add components to the object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->refreshRuns();
            c->onDisable();
            if (o->activeInHierarchy_) return;  // onDisable switched its object on again
        }
        // A deactivated object's sequences end, as they do when it is destroyed.
        if (c->sequences_) stopSequences(c);
    }
}

bool Engine::comesBefore(const Component* a, const Component* b) {
    const SceneObject* oa = a->object_;
    const SceneObject* ob = b->object_;
    if (oa != ob) return oa->serial_ < ob->serial_;
    for (auto& c : oa->components_) {
        if (c.get() == a) return true;
        if (c.get() == b) return false;
    }
    return false;
}

void Engine::componentAttached(Component* c) {
    frame_.enlist(c);
    objects_.enlist(c);
    SceneObject* o = c->object_;
    if (o->live_ && o->activeInHierarchy_ && !o->destroying_) {
        Walk walk(*this, "awake/onEnable");
        c->awoken_ = true;
        c->awake();
        if (c->enabled_ && o->activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->refreshRuns();
            c->onEnable();
            frame_.queueStart(c);
        }
    }
}

void Engine::componentEnabledChanged(Component* c) {
    SceneObject* o = c->object_;
    if (!o->live_ || !o->activeInHierarchy_ || !c->awoken_) return;
    Walk walk(*this, c->enabled_ ? "onEnable" : "onDisable");
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->refreshRuns();
        c->onEnable();
        frame_.queueStart(c);
    } else if (!c->enabled_ && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->refreshRuns();
        c->onDisable();
    }
}

void Engine::tagChanged(SceneObject* o, const std::string& oldTag) { objects_.retag(o, oldTag); }

void Engine::invoke(Component* owner, std::function<void()> fn, float delay, float rate) {
    scheduler_.call(owner, time() + std::max(0.0f, delay), rate, std::move(fn));
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(std::string name) {
    pendingScene_ = std::move(name);
    loadPending_ = true;
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || size_t(buildIndex) >= buildList_.size()) {
        logError("no scene at build index " + std::to_string(buildIndex));
        return;
    }
    loadScene(buildList_[buildIndex]);
}

int Engine::sceneBuildIndex() const {
    auto it = std::find(buildList_.begin(), buildList_.end(), sceneName_);
    return it == buildList_.end() ? -1 : int(it - buildList_.begin());
}

bool Engine::instantiateScene(const std::string& name) {
    std::shared_ptr<const SceneData> data;
    if (auto it = sceneCache_.find(name); it != sceneCache_.end()) {
        data = it->second;
    } else {
        std::string path = assetDir_ + "/scenes/" + name + ".json";
        std::error_code ec;  // a name too long for the file system is not there either
        if (name.empty() || name.find('/') != std::string::npos || !std::filesystem::exists(path, ec)) {
            logError("Scene '" + name + "' is not in the build and cannot be loaded");
            return false;
        }
        try {
            data = compileSceneFile(assetDir_, path);
        } catch (const LoadError& e) {
            fatalError_ = e.what();
            logError(fatalError_);
            quit_ = true;
            return false;
        } catch (const std::exception& e) {  // anything else still names the file
            fatalError_ = path + ": " + e.what();
            logError(fatalError_);
            quit_ = true;
            return false;
        }
        sceneCache_[name] = data;
    }
    Walk walk(*this, "a scene load");
    for (auto* s : frame_.subsystems()) s->sceneUnloading();
    for (auto* o : objects_.all())
        if (!o->parent_ && !o->keepAlive_) objects_.mark(o);
    freeMarked();
    sceneName_ = name;
    auto objects = instantiateData(*this, *data, nullptr, nullptr);
    bringToLife(objects);
    for (auto* s : frame_.subsystems()) s->sceneLoaded();
    return true;
}

bool Engine::loadSceneNow(const std::string& name) {
    if (walk_) {
        // Loading frees every object of the scene, the ones the walk holds
        // included; the deferred form waits for the end of the frame, when no
        // walk is under way.
        logError("loadSceneNow(\"" + name + "\") was called during " + walk_ +
                 "; call loadScene(\"" + name + "\"), which loads at the end of the frame");
        std::abort();
    }
    loadPending_ = false;
    return instantiateScene(name);
}

void Engine::performSceneLoad() {
    if (!loadPending_) return;
    loadPending_ = false;
    instantiateScene(pendingScene_);
}

bool Engine::sendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
    SceneObject* o = find(objectName);
    bool ran = false;
    if (o) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            const ActionDesc* a = c->type_ ? c->type_->action(method) : nullptr;
            if (!a || a->arg == ArgKind::Int) continue;
            ActionArg arg{a->arg, 0, std::string(text)};
            a->call(c, arg);
            ran = true;
        }
    }
    if (!ran)
        logLine("message " + std::string(method) + " for object \"" + std::string(objectName) +
                "\" has no receiver; dropped");
    return ran;
}

// ---------------------------------------------------------------- the frame

void Engine::frame(float realDt) {
    {
        Walk walk(*this, "the frame");
        frame_.run(realDt);
    }
    endOfFrame();
}

void Engine::endOfFrame() {
    freeMarked();
    performSceneLoad();
}

}  // namespace mecha
