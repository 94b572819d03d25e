#include "platform/scene/ProcessState.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

namespace mecha::processstate {
namespace {
// Function-local statics: holders are static members constructed before main in
// any order, so the lists must exist at the first registration.
std::vector<Entry*>& entries() {
    static std::vector<Entry*> e;
    return e;
}
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

Entry::Entry(std::string name) : name_(std::move(name)) {
    // Two holders under one name would make a script read the wrong one.
    if (!name_.empty() && find(name_)) {
        std::fprintf(stderr, "process state: \"%s\" is registered twice; the second is not found by name\n",
                     name_.c_str());
        name_.clear();
    }
    entries().push_back(this);
}

Entry::~Entry() { std::erase(entries(), this); }

void resetAll() {
    for (Entry* e : entries()) e->reset();
    for (auto& r : resets()) r();
}

void onReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void forEachNamed(const std::function<void(const Entry&)>& fn) {
    for (const Entry* e : entries())
        if (!e->name().empty()) fn(*e);
}

const Entry* find(std::string_view name) {
    for (Entry* e : entries())
        if (!e->name().empty() && e->name() == name) return e;
    return nullptr;
}

namespace {
template <class F> std::string shortestOf(F v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

std::string shortest(double v) { return shortestOf(v); }
std::string shortest(float v) { return shortestOf(v); }

}  // namespace mecha::processstate
