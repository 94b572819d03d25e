#include "platform/scene/ObjectTable.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace mecha {

ObjectTable::ObjectTable(uint32_t engineId) : engineId_(engineId) {
    slots_.emplace_back();  // index 0 stays empty: a zero handle is null
}

ObjectTable::~ObjectTable() = default;

SceneObject* ObjectTable::resolve(ObjectRef ref) const {
    if (ref.engine != engineId_ || ref.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.index];
    return s.generation == ref.generation ? s.object.get() : nullptr;
}

SceneObject* ObjectTable::place(Engine& engine, std::string name, SceneObject* parent) {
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
    o->engine_ = &engine;
    o->self_ = {index, slot.generation, engineId_};
    o->serial_ = ++lastSerial_;
    o->name_ = std::move(name);
    o->parent_ = parent;
    if (parent) parent->children_.push_back(o);
    byTag_[o->tag_].push_back(o);
    objects_.push_back(o);
    ++liveCount_;
    // Freeing a parent frees its children: one placed under a dying parent must
    // die with it, or it would outlive the parent it points to.
    if (parent && parent->destroying_) mark(o);
    return o;
}

void ObjectTable::enlist(Component* c) {
    const size_t k = c->componentClass();
    if (byClass_.size() <= k) byClass_.resize(k + 1);
    byClass_[k].push_back(c);
}

void ObjectTable::mark(SceneObject* o) {
    if (o->destroying_) return;
    o->destroying_ = true;
    o->tellDrawWatchers();  // no longer drawn
    for (auto& c : o->components_) {
        c->doomed_ = true;
        c->refreshRuns();
    }
    marked_.push_back(o);
    for (auto* c : o->children_) mark(c);
}

std::vector<SceneObject*> ObjectTable::takeMarked() {
    std::vector<SceneObject*> dying;
    dying.swap(marked_);
    return dying;
}

void ObjectTable::free(const std::vector<SceneObject*>& dying) {
    // One pass per list, whatever the number of dying objects: unloading a
    // scene of 100,000 objects must cost about what loading it did, not one
    // search of a shared list per object.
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
    // The class lists the dying components are in, each filtered once too (by
    // their object: one attached after the mark was never doomed itself).
    std::vector<bool> touched(byClass_.size(), false);
    for (auto* o : dying)
        for (auto& c : o->components_) touched[c->componentClass()] = true;
    for (size_t k = 0; k < byClass_.size(); ++k)
        if (touched[k])
            std::erase_if(byClass_[k], [](Component* c) { return c->object_->destroying_; });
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

void ObjectTable::retag(SceneObject* o, const std::string& oldTag) {
    // Searched from the back: the loader tags each object right after creating
    // it, when it is the last of "Untagged"; a full pass there made loading a
    // scene of mostly untagged objects quadratic.
    auto& v = byTag_[oldTag];
    if (auto it = std::find(v.rbegin(), v.rend(), o); it != v.rend()) v.erase(std::next(it).base());
    byTag_[o->tag_].push_back(o);
}

SceneObject* ObjectTable::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (auto* o : it->second)
        if (o->activeInHierarchy_ && !o->destroying_) return o;
    return nullptr;
}

std::vector<SceneObject*> ObjectTable::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (auto* o : it->second)
        if (o->activeInHierarchy_ && !o->destroying_) out.push_back(o);
    return out;
}

SceneObject* ObjectTable::findPath(std::string_view path) const {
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

SceneObject* ObjectTable::find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath[0] == '/') {
        SceneObject* o = findPath(nameOrPath);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    for (auto* o : objects_)
        if (o->name_ == nameOrPath && o->activeInHierarchy_ && !o->destroying_) return o;
    return nullptr;
}

std::vector<SceneObject*> ObjectTable::roots() const {
    std::vector<SceneObject*> out;
    for (auto* o : objects_)
        if (!o->parent_ && !o->destroying_) out.push_back(o);
    return out;
}

}  // namespace mecha
