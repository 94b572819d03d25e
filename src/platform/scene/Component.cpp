#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <unordered_map>

namespace mecha {

namespace {
// By type_info's address: two addresses for one class (a class seen through
// two shared libraries) only make two entries, each with right answers.
std::unordered_map<const std::type_info*, uint16_t>& classTable() {
    static std::unordered_map<const std::type_info*, uint16_t> table;
    return table;
}
}  // namespace

uint16_t componentClassOf(const Component& c) {
    auto& table = classTable();
    const std::type_info* t = &typeid(c);
    if (auto it = table.find(t); it != table.end()) return it->second;
    if (table.size() >= 65534) {
        // Far beyond any game: classes past this are left unnumbered and are
        // asked of the language each time, which is slower but right.
        return 0;
    }
    const uint16_t k = uint16_t(table.size() + 1);
    table.emplace(t, k);
    return k;
}

size_t componentClassCount() { return classTable().size() + 1; }

ObjectRef Component::objectRef() const { return object_->ref(); }

bool Component::isActiveAndEnabled() const {
    // Marking for destruction leaves the hierarchy flag set, so it needs its own test.
    return enabled_ && object_->activeInHierarchy() && !object_->destroying();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored first, because the engine reads it to choose onEnable or onDisable.
    enabled_ = enabled;
    Engine::current().componentEnabledChanged(this);
}

SequenceId Component::startSequence(Sequence sequence) { return Engine::current().startSequence(this, std::move(sequence)); }
void Component::stopSequence(SequenceId id) { Engine::current().stopSequence(this, id); }
void Component::stopAllSequences() { Engine::current().stopSequences(this); }
// The negative rate makes runTimers cancel the timer as it fires.
void Component::invoke(std::function<void()> fn, float delay) { Engine::current().invoke(this, std::move(fn), delay, -1); }
void Component::invokeRepeating(std::function<void()> fn, float delay, float rate) {
    // Rate 0 still repeats, at most once per frame.
    Engine::current().invoke(this, std::move(fn), delay, rate);
}
void Component::cancelInvoke() { Engine::current().cancelInvokes(this); }

}  // namespace mecha
