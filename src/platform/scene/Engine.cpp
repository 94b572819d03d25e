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
}

Engine& Engine::current() {
    assert(g_current && "no Engine exists");
    return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

Engine::Engine(std::string assetDir) : assetDir_(std::move(assetDir)) {
    if (g_current) {
        // Components reach the engine through Engine::current(): two at once would
        // send them to the wrong world. A programmer's mistake, so stop loudly.
        logError("a second Engine was created while one exists");
        std::abort();
    }
    g_current = this;
    if (++g_lastEngineId == 0) ++g_lastEngineId;
    id_ = g_lastEngineId;
    slots_.emplace_back();  // index 0 stays empty: a zero handle is null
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
    for (auto* o : objects_)
        if (!o->parent_) markDestroy(o);
    freeMarked();
    for (auto& e : sequences_)
        if (e.handle) e.handle.destroy();
    sequences_.clear();
    seqOwners_.clear();
    g_current = nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::resolve(ObjectRef ref) const {
    if (ref.engine != id_ || ref.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.index];
    return s.generation == ref.generation ? s.object.get() : nullptr;
}

SceneObject* Engine::createDormant(std::string name, SceneObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new SceneObject());
    SceneObject* o = slot.object.get();
    o->engine_ = this;
    o->self_ = {index, slot.generation, id_};
    o->name_ = std::move(name);
    o->parent_ = parent;
    if (parent) parent->children_.push_back(o);
    byTag_[o->tag_].push_back(o);
    objects_.push_back(o);
    ++liveCount_;
    // Freeing a parent frees its children: one placed under a dying parent must
    // die with it, or it would outlive the parent it points to.
    if (parent && parent->destroying_) markDestroy(o);
    return o;
}

void Engine::bringToLife(const std::vector<SceneObject*>& objects) {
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

void Engine::markDestroy(SceneObject* o) {
    if (o->destroying_) return;
    o->destroying_ = true;
    for (auto& c : o->components_) {
        c->doomed_ = true;
        c->refreshRuns();
    }
    marked_.push_back(o);
    for (auto* c : o->children_) markDestroy(c);
}

void Engine::destroy(SceneObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        ObjectRef ref = object->ref();
        timers_.push_back({nullptr, ref, time_ + delay, -1, [this, ref] {
                               if (auto* o = ref.get()) markDestroy(o);
                           }});
        return;
    }
    markDestroy(object);
}

void Engine::dontDestroyOnLoad(SceneObject* object) { object->root()->keepAlive_ = true; }

void Engine::freeMarked() {
    if (marked_.empty()) return;
    // Hooks first, for everything marked (hooks may mark more), then free.
    for (size_t i = 0; i < marked_.size(); ++i) {
        SceneObject* o = marked_[i];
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
    std::vector<SceneObject*> dying;
    dying.swap(marked_);
    // Everything below is one pass per list, whatever the number of dying
    // objects: unloading a scene of 100,000 objects must cost about what loading
    // it did, not one search of a shared list per object.
    bool anySequences = false;
    for (auto* o : dying)
        for (auto& c : o->components_) {
            c->dead_ = true;
            anySequences = anySequences || c->sequences_;
        }
    if (anySequences)
        for (size_t i = 0; i < sequences_.size(); ++i)
            if (sequences_[i].handle && seqOwners_[i].owner && seqOwners_[i].owner->dead_) cancelSequence(i);
    for (auto& t : timers_)
        if (!t.cancelled && t.owner && t.owner->dead_) t.cancelled = true;
    auto dead = [](Component* c) { return c->dead_; };
    for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_, &pendingStart_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    dropFinishedSequences();
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](SceneObject* o) { return o->destroying_; }),
                   objects_.end());
    // Tag lists and the child lists of surviving parents: each touched list is
    // filtered once.
    std::vector<std::vector<SceneObject*>*> lists;
    std::string lastTag;
    for (auto* o : dying) {
        if (lists.empty() || o->tag_ != lastTag) {
            lastTag = o->tag_;
            lists.push_back(&byTag_[o->tag_]);
        }
        if (o->parent_ && !o->parent_->destroying_) lists.push_back(&o->parent_->children_);
    }
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (auto* list : lists)
        list->erase(std::remove_if(list->begin(), list->end(), [](SceneObject* o) { return o->destroying_; }),
                    list->end());
    for (auto* o : dying) {
        const uint32_t index = o->self_.index;
        Slot& s = slots_[index];
        s.object.reset();  // frees o
        // A slot whose generation would wrap is retired, so no old handle can
        // ever read a new object.
        if (++s.generation != 0) freeSlots_.push_back(index);
        --liveCount_;
    }
}

// ---------------------------------------------------------------- activation

void Engine::queueStart(Component* c) {
    if (!c->started_) pendingStart_.push_back(c);
}

void Engine::objectActivated(SceneObject* o) {
    if (!o->live_) return;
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
            queueStart(c);
            if (!o->activeInHierarchy_) return;  // onEnable switched its object off again
        }
    }
}

void Engine::objectDeactivated(SceneObject* o) {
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

void Engine::componentAttached(Component* c) {
    if (c->hooks_ & kHookUpdate) updates_.push_back(c);
    if (c->hooks_ & kHookLateUpdate) lateUpdates_.push_back(c);
    if (c->hooks_ & kHookFixedUpdate) fixedUpdates_.push_back(c);
    SceneObject* o = c->object_;
    if (o->live_ && o->activeInHierarchy_ && !o->destroying_) {
        c->awoken_ = true;
        c->awake();
        if (c->enabled_ && o->activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->refreshRuns();
            c->onEnable();
            queueStart(c);
        }
    }
}

void Engine::componentEnabledChanged(Component* c) {
    SceneObject* o = c->object_;
    if (!o->live_ || !o->activeInHierarchy_ || !c->awoken_) return;
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->refreshRuns();
        c->onEnable();
        queueStart(c);
    } else if (!c->enabled_ && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->refreshRuns();
        c->onDisable();
    }
}

void Engine::tagChanged(SceneObject* o, const std::string& oldTag) {
    // Searched from the back: the loader tags each object right after creating
    // it, when it is the last of "Untagged"; a full pass there made loading a
    // scene of mostly untagged objects quadratic.
    auto& v = byTag_[oldTag];
    if (auto it = std::find(v.rbegin(), v.rend(), o); it != v.rend()) v.erase(std::next(it).base());
    byTag_[o->tag_].push_back(o);
}

// ---------------------------------------------------------------- lookups

SceneObject* Engine::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (auto* o : it->second)
        if (o->activeInHierarchy_ && !o->destroying_) return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (auto* o : it->second)
        if (o->activeInHierarchy_ && !o->destroying_) out.push_back(o);
    return out;
}

SceneObject* Engine::findPath(std::string_view path) const {
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto* o : objects_) {
        if (o->parent_ || o->destroying_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o;
        if (SceneObject* found = o->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath[0] == '/') {
        SceneObject* o = findPath(nameOrPath);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    for (auto* o : objects_)
        if (o->name_ == nameOrPath && o->activeInHierarchy_ && !o->destroying_) return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::roots() const {
    std::vector<SceneObject*> out;
    for (auto* o : objects_)
        if (!o->parent_ && !o->destroying_) out.push_back(o);
    return out;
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
    for (auto* s : subsystems_) s->sceneUnloading();
    for (auto* o : objects_)
        if (!o->parent_ && !o->keepAlive_) markDestroy(o);
    freeMarked();
    sceneName_ = name;
    auto objects = instantiateData(*this, *data, nullptr, nullptr);
    bringToLife(objects);
    for (auto* s : subsystems_) s->sceneLoaded();
    return true;
}

bool Engine::loadSceneNow(const std::string& name) {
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

// ---------------------------------------------------------------- frame

void Engine::addSubsystem(Subsystem* s) { subsystems_.push_back(s); }
void Engine::removeSubsystem(Subsystem* s) {
    subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
}

template <class Fn>
void Engine::runHook(std::vector<Component*>& list, Fn fn) {
    // Components added during the walk wait for the next one.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        // runs_ sums up started, enabled, active in the hierarchy and not doomed, so
        // the walk reads one byte of each component and nothing of its object.
        if (c->runs_) fn(c);
    }
}

void Engine::runStarts() {
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // requeued when it is enabled again
        c->started_ = true;
        c->refreshRuns();
        c->start();
    }
    pendingStart_.clear();
}

void Engine::runPhysics(float gameDt) {
    accumulator_ += gameDt;
    while (accumulator_ >= kFixedDeltaTime) {
        accumulator_ -= kFixedDeltaTime;
        // A component made since the last step (in the last frame, or in the step
        // before this one) starts before it takes part in a step.
        if (!pendingStart_.empty()) runStarts();
        inFixedStep_ = true;
        runHook(fixedUpdates_, [](Component* c) { c->fixedUpdate(); });
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->physicsStep(kFixedDeltaTime);
        inFixedStep_ = false;
    }
}

void Engine::frame(float realDt) {
    if (realDt < 0) realDt = 0;
    if (realDt > kMaxFrameTime) realDt = kMaxFrameTime;
    ++frameCount_;
    unscaledDeltaTime_ = realDt;
    deltaTime_ = realDt * timeScale_;
    time_ += deltaTime_;
    realTime_ += realDt;
    seqdetail::g_clock = {time_, realTime_};

    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->deliver();
    runPhysics(deltaTime_);
    runStarts();
    runHook(updates_, [](Component* c) { c->update(); });
    runSequences();
    runTimers();
    runHook(lateUpdates_, [](Component* c) { c->lateUpdate(); });
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->render();
    endOfFrame();
}

void Engine::endOfFrame() {
    freeMarked();
    performSceneLoad();
}

// ---------------------------------------------------------------- sequences

namespace seqdetail {
Clock g_clock;
std::shared_ptr<const bool> startChild(Sequence child) { return Engine::current().startChildSequence(std::move(child)); }
}  // namespace seqdetail

void SequencePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError(std::string("a timed sequence failed: ") + e.what());
    } catch (...) {
        logError("a timed sequence failed");
    }
}

void Engine::finish(size_t index) {
    SeqEntry& e = sequences_[index];
    SeqOwner& o = seqOwners_[index];
    if (o.done) *o.done = true;
    ++finishedSequences_;
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
        if (o.owner) --o.owner->sequences_;
    }
}

void Engine::dropFinishedSequences() {
    finishedSequences_ = 0;
    size_t kept = 0;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (!sequences_[i].handle) continue;
        if (kept != i) {
            sequences_[kept] = sequences_[i];
            seqOwners_[kept] = std::move(seqOwners_[i]);
        }
        ++kept;
    }
    sequences_.erase(sequences_.begin() + kept, sequences_.end());
    seqOwners_.erase(seqOwners_.begin() + kept, seqOwners_.end());
}

size_t Engine::addSequence(Sequence::Handle h, Component* owner) {
    sequences_.emplace_back(h);
    seqOwners_.push_back({owner, nextSequenceId_++, nullptr});
    ++owner->sequences_;
    return sequences_.size() - 1;
}

// Inlined into the walk: it runs once per waiting sequence per frame.
[[gnu::always_inline]] inline void Engine::resume(size_t index) {
    size_t prev = runningSequence_;
    runningSequence_ = index;
    sequences_[index].running = true;
    Sequence::Handle h = sequences_[index].handle;
    h.resume();
    SeqEntry& e = sequences_[index];  // the array may have moved meanwhile
    e.running = false;
    runningSequence_ = prev;
    const SequenceWait& w = h.promise().wait;
    if (e.cancelled || w.kind == SequenceWait::Done) {
        finish(index);
        return;
    }
    e.kind = w.kind;
    e.until = w.until;
    e.lastRun = uint32_t(frameCount_);
}

SequenceId Engine::startSequence(Component* owner, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return 0;
    if (!owner->object_->activeInHierarchy_ || owner->object_->destroying_) {
        logError("a timed sequence cannot start on inactive object \"" + owner->object_->name_ + "\"");
        h.destroy();
        return 0;
    }
    size_t index = addSequence(h, owner);
    SequenceId id = seqOwners_[index].id;
    resume(index);
    return id;
}

std::shared_ptr<const bool> Engine::startChildSequence(Sequence s) {
    assert(runningSequence_ != kNoSequence && "a child sequence is awaited from inside a sequence");
    Component* owner = seqOwners_[runningSequence_].owner;
    Sequence::Handle h = s.release();
    if (!h) return std::make_shared<const bool>(true);
    // As startSequence: nothing starts on an object that is off or going. A parent
    // whose object was switched off while it ran ends at its next wait; a child
    // started now would go on running on the inactive object.
    if (sequences_[runningSequence_].cancelled || !owner->object_->activeInHierarchy_ || owner->object_->destroying_) {
        h.destroy();
        return std::make_shared<const bool>(true);
    }
    size_t index = addSequence(h, owner);
    seqOwners_[index].done = std::make_shared<bool>(false);
    std::shared_ptr<const bool> done = seqOwners_[index].done;
    resume(index);
    return done;
}

void Engine::cancelSequence(size_t index) {
    SeqEntry& e = sequences_[index];
    if (!e.handle) return;
    if (e.running || index == walking_) {
        e.cancelled = true;  // ends when it next suspends: a running frame cannot be destroyed
    } else {
        finish(index);
    }
}

void Engine::stopSequence(Component* owner, SequenceId id) {
    for (size_t i = 0; i < seqOwners_.size(); ++i)
        if (seqOwners_[i].owner == owner && seqOwners_[i].id == id) cancelSequence(i);
}

void Engine::stopSequences(Component* owner) {
    for (size_t i = 0; i < seqOwners_.size(); ++i)
        if (seqOwners_[i].owner == owner) cancelSequence(i);
}

void Engine::runSequences() {
    // The walk resumes each ready sequence itself rather than through resume():
    // this is the one loop that runs for every waiting sequence every frame, and
    // here the running sequence is always the walk's own (walking_), so neither
    // its running flag nor the previous running index needs saving.
    const uint32_t frame = uint32_t(frameCount_);
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        SeqEntry& e = sequences_[i];
        if (!e.handle || e.lastRun == frame) continue;  // suspended this frame: next frame at the earliest
        if (e.kind != SequenceWait::Frame) [[unlikely]] {  // most waits are for the next frame
            bool ready = false;
            switch (e.kind) {
                case SequenceWait::GameTime: ready = time_ >= e.until; break;
                case SequenceWait::RealTime: ready = realTime_ >= e.until; break;
                case SequenceWait::Condition: ready = (*e.handle.promise().wait.condition)(); break;
                default: break;  // Done is never stored: a finished sequence is dropped
            }
            if (!ready) continue;
        }
        walking_ = runningSequence_ = i;
        Sequence::Handle h = e.handle;
        h.resume();
        SeqEntry& after = sequences_[i];  // the array may have moved meanwhile
        const SequenceWait& w = h.promise().wait;
        if (after.cancelled || w.kind == SequenceWait::Done) {
            finish(i);
            continue;
        }
        // lastRun stays: the walk visits each entry once, and only sequences
        // started (and so run once) outside it this frame need skipping.
        after.kind = w.kind;
        after.until = w.until;
    }
    walking_ = runningSequence_ = kNoSequence;
    if (finishedSequences_) dropFinishedSequences();
}

void Engine::invoke(Component* owner, std::function<void()> fn, float delay, float rate) {
    timers_.push_back({owner, owner->objectRef(), time_ + std::max(0.0f, delay), rate, std::move(fn)});
}

void Engine::cancelInvokes(Component* owner) {
    for (auto& t : timers_)
        if (t.owner == owner) t.cancelled = true;
}

void Engine::runTimers() {
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        if (timers_[i].cancelled || time_ < timers_[i].at) continue;
        std::function<void()> fn = timers_[i].fn;  // the call may add timers and move the vector
        if (timers_[i].rate < 0)
            timers_[i].cancelled = true;
        else
            timers_[i].at += std::max(timers_[i].rate, 1e-4f);
        fn();
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
}

}  // namespace mecha
