/*
 * Turns scene JSON into typed values and bindings, and keeps the process-wide tables this needs:
 * component types and asset kinds. The codec functions check a value while a scene is compiled and
 * report a bad one through CompileContext::fail, which throws, so the code after a check may rely
 * on it. Objects do not exist yet at that stage, so references are compiled to indexes, and
 * setters turn these into live objects at instantiation. Component types and asset kinds must
 * therefore be registered before a scene that uses them is compiled.
 */
#include "platform/scene/Registry.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <map>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <unordered_map>

#include "platform/log/Log.h"

namespace mecha {
using json = nlohmann::json;

// Component types stay in this one instance for the rest of the process, so the ComponentType and
// ActionDesc pointers kept by components and callbacks remain valid.
Registry& registry() {
    static Registry r;
    return r;
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // Our own namespace (and a file's private one) says nothing in a message.
    for (std::string_view noise : {"mecha::", "(anonymous namespace)::"})
        for (size_t at; (at = name.find(noise)) != std::string::npos;) name.erase(at, noise.size());
    return name;
}

std::string sceneTypeName(const std::type_info& type) {
    std::string name = readableTypeName(type);
    if (name.find('<') != std::string::npos) return name;  // a template's arguments have namespaces of their own
    if (size_t at = name.rfind("::"); at != std::string::npos) name.erase(0, at + 2);
    return name;
}

void Registry::nameTaken(const std::string& name, const Component& holder, const std::string& newcomer) {
    logError("component type name \"" + name + "\" is taken by " + readableTypeName(typeid(holder)) +
             "; it cannot also name " + newcomer);
    // add() relies on this never returning: carrying on would replace the map entry and destroy a
    // ComponentType that others may still point to.
    std::abort();
}

// A class registered under two names has two entries; the scan then returns the one whose name
// sorts first, since types_ is an ordered map.
const ComponentType* Registry::typeOf(const Component* c) const {
    if (c->type()) return c->type();
    // Components added by class at run time: find the registered type whose
    // probe has the same dynamic type. Rare (not per frame), so a scan is fine.
    for (auto& [name, t] : types_)
        if (typeid(*t->probe) == typeid(*c)) return t.get();
    return nullptr;
}

Component* Registry::addTo(SceneObject* object, const ComponentType& type) const {
    // Passing &type along lets typeOf answer from the component itself, without the scan.
    return object->attach(type.create(), type.hooks, &type);
}

bool Callback::invoke() const {
    Component* c = target.get();
    // A binding that was never filled in has no action, and counts as not invoked just like one
    // whose target is gone.
    if (!c || !action) return false;
    action->call(c, arg);
    return true;
}

namespace assets {
namespace {
std::map<std::string, std::function<bool(const std::string&)>>& kinds() {
    // Built on first use, so a kind can be registered during static initialisation whatever the
    // order of the source files.
    static std::map<std::string, std::function<bool(const std::string&)>> k;
    return k;
}
}  // namespace
void registerKind(const std::string& kind, std::function<bool(const std::string&)> exists) {
    // Registering a kind again replaces its earlier check.
    kinds()[kind] = std::move(exists);
}
bool exists(const std::string& kind, const std::string& name, bool& kindKnown) {
    auto it = kinds().find(kind);
    kindKnown = it != kinds().end();
    // The && keeps an unknown kind from dereferencing end(). kindKnown lets the caller tell an
    // unknown kind from a missing asset.
    return kindKnown && it->second(name);
}
}  // namespace assets

namespace codec {

void expect(bool ok, CompileContext& ctx, const char* what) {
    if (!ok) ctx.fail(std::string("expected ") + what);
}

int toInt(const json& v, CompileContext& ctx) {
    // 3.0 is refused here, because JSON holds it as a floating-point number; 3000000000 passes
    // this check and fails the range check below.
    expect(v.is_number_integer(), ctx, "an integer");
    // Values past INT64_MAX are held unsigned; reading them signed would wrap
    // 18446744073709551615 round to -1.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > unsigned(INT_MAX)
                               : (v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX))
        ctx.fail("integer out of the 32-bit range");
    return int(v.get<long long>());
}
float number(const json& v, CompileContext& ctx, double limit) {
    expect(v.is_number(), ctx, "a number");
    const double d = v.get<double>();
    // The limit itself is allowed: with the default, 1000000 passes and 1000001 fails.
    if (!std::isfinite(d) || std::abs(d) > limit) {
        char m[96];
        std::snprintf(m, sizeof m, "the number %g is beyond the %g a scene allows", d, limit);
        ctx.fail(m);
    }
    return float(d);
}
float toFloat(const json& v, CompileContext& ctx) { return number(v, ctx); }
bool toBool(const json& v, CompileContext& ctx) {
    expect(v.is_boolean(), ctx, "true or false");
    return v.get<bool>();
}
std::string toString(const json& v, CompileContext& ctx) {
    expect(v.is_string(), ctx, "a text");
    return v.get<std::string>();
}
std::string toWord(const json& v, CompileContext& ctx, const std::vector<std::string>& words) {
    std::string word = toString(v, ctx);
    for (auto& w : words)
        if (w == word) return word;
    std::string list;
    for (auto& w : words) list += (list.empty() ? "" : ", ") + w;
    ctx.fail("expected one of " + list + ", found \"" + word + "\"");
    return {};
}
Vec3 toVec3(const json& v, CompileContext& ctx) {
    // The order of the && terms matters: type and size are checked before v[0] to v[2] are read,
    // since indexing a const json outside its array is undefined.
    expect(v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number(), ctx,
           "[x, y, z]");
    return {number(v[0], ctx), number(v[1], ctx), number(v[2], ctx)};
}
Vec2 toVec2(const json& v, CompileContext& ctx) {
    expect(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(), ctx, "[x, y]");
    return {number(v[0], ctx), number(v[1], ctx)};
}
Color toColor(const json& v, CompileContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Reads two hex digits at an offset. "#ff8000" gives 255/255 = 1, 128/255 = about 0.502
        // and 0, with alpha 1. It is called only after the digits are checked, so stoi cannot
        // throw.
        auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        ctx.fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
    }
    expect(v.is_array() && (v.size() == 3 || v.size() == 4), ctx, "a colour [r, g, b(, a)]");
    for (auto& c : v) expect(c.is_number(), ctx, "colour components as numbers");
    // Components given as numbers are not clamped to 0..1; only the general limit of number()
    // applies.
    return {number(v[0], ctx), number(v[1], ctx), number(v[2], ctx), v.size() == 4 ? number(v[3], ctx) : 1.0f};
}
int toObjectIndex(const json& v, CompileContext& ctx) {
    if (v.is_null()) return -1;
    expect(v.is_string(), ctx, "an object path or null");
    return ctx.objectIndex(v.get<std::string>());
}
bool isArray(const json& v) { return v.is_array(); }
size_t arraySize(const json& v) { return v.size(); }
const json& at(const json& v, size_t i) { return v[i]; }

std::string assetName(const json& v, CompileContext& ctx, const char* kind) {
    if (v.is_null()) return {};
    expect(v.is_string(), ctx, "an asset name");
    std::string name = v.get<std::string>();
    bool known = false;
    if (!assets::exists(kind, name, known))
        ctx.fail(known ? std::string("no ") + kind + " asset named \"" + name + "\""
                       : std::string("no assets of kind ") + kind + " are registered");
    return name;
}

int typedObjectIndex(const json& v, CompileContext& ctx, bool (*isA)(const Component*), const char* typeName) {
    int idx = toObjectIndex(v, ctx);
    if (idx < 0) return idx;
    // The probes stand in for components not yet created. isA is a dynamic_cast, so a component
    // derived from the wanted type is accepted too.
    for (auto* t : ctx.componentsOf(idx))
        if (isA(t->probe.get())) return idx;
    ctx.fail("object \"" + v.get<std::string>() + "\" has no component of the referenced type (" + typeName + ")");
    return -1;
}

json writeObject(ObjectRef ref) {
    SceneObject* o = ref.get();
    return o ? json(o->path()) : json();
}

json writeCallback(const Callback& callback) {
    Component* c = callback.target.get();
    if (!c || !callback.action) return nullptr;
    const ComponentType* type = registry().typeOf(c);
    json out{{"target", c->object().path()},
             {"call", (type ? type->name : readableTypeName(typeid(*c))) + "." + callback.action->name}};
    // An operation without an argument gets no "arg" key, because callback() refuses one there.
    if (callback.arg.kind == ArgKind::Int) out["arg"] = callback.arg.i;
    else if (callback.arg.kind == ArgKind::Text) out["arg"] = callback.arg.s;
    return out;
}

ValueSetter<Callback> callback(const json& v, CompileContext& ctx) {
    expect(v.is_object() && v.contains("target") && v.contains("call"), ctx,
           "a binding {\"target\": path, \"call\": \"Type.operation\", \"arg\": value}");
    // Refusing unknown keys catches a misspelling such as "args", which would otherwise be
    // ignored.
    for (auto& [k, x] : v.items())
        if (k != "target" && k != "call" && k != "arg") ctx.fail("unknown key \"" + k + "\" in a binding");
    int idx = toObjectIndex(v["target"], ctx);
    // A null target compiles to -1, which would index before the file's own objects at
    // instantiation.
    if (idx < 0) ctx.fail("a binding needs a target");
    std::string call = toString(v["call"], ctx);
    // Splits at the first dot: "LevelManager.MadClick" becomes type "LevelManager" and operation
    // "MadClick".
    size_t dot = call.find('.');
    if (dot == std::string::npos) ctx.fail("\"call\" must be \"Type.operation\"");
    std::string typeName = call.substr(0, dot), op = call.substr(dot + 1);
    const ComponentType* type = nullptr;
    for (auto* t : ctx.componentsOf(idx))
        if (t->name == typeName) type = t;
    if (!type) ctx.fail("target \"" + v["target"].get<std::string>() + "\" has no component " + typeName);
    const ActionDesc* action = type->action(op);
    if (!action) ctx.fail(typeName + " has no bindable operation \"" + op + "\"");
    ActionArg arg;
    arg.kind = action->arg;
    bool hasArg = v.contains("arg");
    switch (action->arg) {
        case ArgKind::None:
            if (hasArg) ctx.fail(typeName + "." + op + " takes no argument");
            break;
        case ArgKind::Int:
            if (!hasArg) ctx.fail(typeName + "." + op + " takes an integer \"arg\"");
            arg.i = toInt(v["arg"], ctx);
            break;
        case ArgKind::Text:
            if (!hasArg) ctx.fail(typeName + "." + op + " takes a text \"arg\"");
            arg.s = toString(v["arg"], ctx);
            break;
    }
    // Position of the component on its object: with types [Text, Button, Text], Button gives 1 and
    // Text gives 0, the first match. The setter indexes components() with it, so both lists must
    // have the same order.
    int typeIndex = 0;
    for (auto* t : ctx.componentsOf(idx)) {
        if (t == type) break;
        ++typeIndex;
    }
    // Captures by value, since the setter runs after compilation and may run for several
    // placements. With base 10 and idx 2 it binds objects[12]. The action pointer leads into the
    // type's actions vector, which must not grow once scenes are compiled.
    return [idx, typeIndex, action, arg](Callback& f, const Instantiation& in) {
        SceneObject* o = in.object(idx);
        f.target = Ref<Component>(o->ref(), o->components()[typeIndex].get());
        f.action = action;
        f.arg = arg;
    };
}

}  // namespace codec
}  // namespace mecha
