#pragma once
// The registry of component types. Each component describes its fields and its
// bindable operations once, in a static describe():
//
//   static void describe(Fields<LevelManager>& f) {
//       f.field("TotalNumberOfLevels", &LevelManager::TotalNumberOfLevels)
//        .field("MadIcons", &LevelManager::MadIcons)
//        .action("MadClick", &LevelManager::MadClick);
//   }
//   ... registry().add<LevelManager>();   // scenes name it "LevelManager"
//
// The scene loader, button bindings and native callback messages all go through
// this description; nothing else dispatches by name.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Math.h"
#include "platform/scene/SceneObject.h"

namespace mecha {

// While instantiating: the objects made so far, and where the file that wrote a
// field starts in that list (templates placed inside a scene start further on).
struct Instantiation {
    const std::vector<SceneObject*>& objects;
    int base = 0;
    SceneObject* object(int index) const { return objects[base + index]; }
};

using Setter = std::function<void(Component*, const Instantiation&)>;
template <class V> using ValueSetter = std::function<void(V&, const Instantiation&)>;

// What a field's compiler may ask of the loader. fail() throws; the loader turns
// it into a message naming the file, the object's path and the field.
class CompileContext {
public:
    virtual ~CompileContext() = default;
    [[noreturn]] virtual void fail(const std::string& message) = 0;
    // Index of the object at `path`, relative to the writing file's start.
    virtual int objectIndex(const std::string& path) = 0;
    // Component types on that object (for typed references and bindings).
    virtual std::vector<const struct ComponentType*> componentsOf(int index) = 0;
    virtual Template loadTemplate(const std::string& name) = 0;
};

// Argument of a bound operation: none, one integer or one text.
enum class ArgKind { None, Int, Text };
struct ActionArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    std::string s;
};

struct FieldDesc {
    std::string name;
    std::vector<std::string> words;  // a word field's allowed values; empty for other fields
    std::function<Setter(const nlohmann::json&, CompileContext&)> compile;
    // The field's value now, as a scene file would write it (see FieldAccess.h).
    std::function<nlohmann::json(const Component*)> read;
};

struct ActionDesc {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component*, const ActionArg&)> call;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    uint8_t hooks = 0;
    std::vector<FieldDesc> fields;
    std::vector<ActionDesc> actions;
    std::unique_ptr<Component> probe;  // a default instance, for "is this a T" questions

    const FieldDesc* field(std::string_view n) const {
        for (auto& f : fields) if (f.name == n) return &f;
        return nullptr;
    }
    const ActionDesc* action(std::string_view n) const {
        for (auto& a : actions) if (a.name == n) return &a;
        return nullptr;
    }
};

// A button binding: an operation of a component on an object, with its argument.
struct Callback {
    Ref<Component> target;
    const ActionDesc* action = nullptr;
    ActionArg arg;
    // False when the target is gone.
    bool invoke() const;
};

// Named assets of a kind ("sprite", "audio"); the facility that owns the kind
// says which names exist, so a scene naming a missing one fails to load.
template <class Kind>
struct AssetRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};
namespace assets {
void registerKind(const std::string& kind, std::function<bool(const std::string&)> exists);
bool exists(const std::string& kind, const std::string& name, bool& kindKnown);
}  // namespace assets

// "ui::Text" for mecha::ui::Text: the class as its developer writes it, for messages.
std::string readableTypeName(const std::type_info& type);
template <class T> std::string readableTypeName() { return readableTypeName(typeid(T)); }
// The name scenes use for a component class: the class's own name, without its
// namespaces (ui::Text is "Text").
std::string sceneTypeName(const std::type_info& type);

// Value compilers, one per field type.
namespace codec {
// No number a scene holds (metres, degrees, seconds, pixels, forces) is
// beyond this: larger ones are typing mistakes or hostile files, and they
// overflow the grids and sums built from them.
constexpr double kMaxNumber = 1e6;
void expect(bool ok, CompileContext& ctx, const char* what);
// A finite number within +-limit, as a float.
float number(const nlohmann::json& v, CompileContext& ctx, double limit = kMaxNumber);
int toInt(const nlohmann::json& v, CompileContext& ctx);
float toFloat(const nlohmann::json& v, CompileContext& ctx);
bool toBool(const nlohmann::json& v, CompileContext& ctx);
std::string toString(const nlohmann::json& v, CompileContext& ctx);
// A text that is one of `words`.
std::string toWord(const nlohmann::json& v, CompileContext& ctx, const std::vector<std::string>& words);
Vec3 toVec3(const nlohmann::json& v, CompileContext& ctx);
Vec2 toVec2(const nlohmann::json& v, CompileContext& ctx);
Color toColor(const nlohmann::json& v, CompileContext& ctx);
// -1 for null (an empty reference).
int toObjectIndex(const nlohmann::json& v, CompileContext& ctx);
bool isArray(const nlohmann::json& v);
size_t arraySize(const nlohmann::json& v);
const nlohmann::json& at(const nlohmann::json& v, size_t i);
std::string assetName(const nlohmann::json& v, CompileContext& ctx, const char* kind);
ValueSetter<Callback> callback(const nlohmann::json& v, CompileContext& ctx);
int typedObjectIndex(const nlohmann::json& v, CompileContext& ctx, bool (*isA)(const Component*),
                     const char* typeName);
// Values as a scene file writes them: an object by its path (null when gone),
// a binding as {"target", "call", "arg"}.
nlohmann::json writeObject(ObjectRef ref);
nlohmann::json writeCallback(const Callback& callback);
}  // namespace codec

template <class V, class = void> struct FieldCodec;
template <class V> nlohmann::json writeValue(const V& v);

template <class V> ValueSetter<V> plainValue(V value) {
    return [value](V& f, const Instantiation&) { f = value; };
}

template <> struct FieldCodec<int> {
    static ValueSetter<int> compile(const nlohmann::json& v, CompileContext& c) { return plainValue(codec::toInt(v, c)); }
    static nlohmann::json write(int v) { return v; }
};
template <> struct FieldCodec<float> {
    static ValueSetter<float> compile(const nlohmann::json& v, CompileContext& c) { return plainValue(codec::toFloat(v, c)); }
    static nlohmann::json write(float v) { return v; }
};
template <> struct FieldCodec<bool> {
    static ValueSetter<bool> compile(const nlohmann::json& v, CompileContext& c) { return plainValue(codec::toBool(v, c)); }
    static nlohmann::json write(bool v) { return v; }
};
template <> struct FieldCodec<std::string> {
    static ValueSetter<std::string> compile(const nlohmann::json& v, CompileContext& c) { return plainValue(codec::toString(v, c)); }
    static nlohmann::json write(const std::string& v) { return v; }
};
template <> struct FieldCodec<Vec3> {
    static ValueSetter<Vec3> compile(const nlohmann::json& v, CompileContext& c) { return plainValue(codec::toVec3(v, c)); }
    static nlohmann::json write(Vec3 v) { return {v.x, v.y, v.z}; }
};
template <> struct FieldCodec<Vec2> {
    static ValueSetter<Vec2> compile(const nlohmann::json& v, CompileContext& c) { return plainValue(codec::toVec2(v, c)); }
    static nlohmann::json write(Vec2 v) { return {v.x, v.y}; }
};
template <> struct FieldCodec<Color> {
    static ValueSetter<Color> compile(const nlohmann::json& v, CompileContext& c) { return plainValue(codec::toColor(v, c)); }
    static nlohmann::json write(Color v) { return {v.r, v.g, v.b, v.a}; }
};
template <> struct FieldCodec<ObjectRef> {
    static ValueSetter<ObjectRef> compile(const nlohmann::json& v, CompileContext& c) {
        int idx = codec::toObjectIndex(v, c);
        return [idx](ObjectRef& f, const Instantiation& in) { f = idx < 0 ? ObjectRef{} : in.object(idx)->ref(); };
    }
    static nlohmann::json write(ObjectRef v) { return codec::writeObject(v); }
};
template <class T> struct FieldCodec<Ref<T>> {
    static bool isA(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
    static ValueSetter<Ref<T>> compile(const nlohmann::json& v, CompileContext& c) {
        static const std::string typeName = readableTypeName<T>();
        int idx = codec::typedObjectIndex(v, c, &isA, typeName.c_str());
        return [idx](Ref<T>& f, const Instantiation& in) {
            if (idx < 0) { f = {}; return; }
            SceneObject* o = in.object(idx);
            f = Ref<T>(o->ref(), o->get<T>());
        };
    }
    static nlohmann::json write(const Ref<T>& v) { return codec::writeObject(v.object); }
};
template <> struct FieldCodec<Template> {
    static ValueSetter<Template> compile(const nlohmann::json& v, CompileContext& c) {
        if (v.is_null()) return plainValue(Template{});
        return plainValue(c.loadTemplate(codec::toString(v, c)));
    }
    static nlohmann::json write(const Template& v) { return v ? nlohmann::json(v.name) : nlohmann::json(); }
};
template <> struct FieldCodec<Callback> {
    static ValueSetter<Callback> compile(const nlohmann::json& v, CompileContext& c) { return codec::callback(v, c); }
    static nlohmann::json write(const Callback& v) { return codec::writeCallback(v); }
};
template <class Kind> struct FieldCodec<AssetRef<Kind>> {
    static ValueSetter<AssetRef<Kind>> compile(const nlohmann::json& v, CompileContext& c) {
        return plainValue(AssetRef<Kind>{codec::assetName(v, c, Kind::kind)});
    }
    static nlohmann::json write(const AssetRef<Kind>& v) { return v.name.empty() ? nlohmann::json() : nlohmann::json(v.name); }
};
template <class E> struct FieldCodec<std::vector<E>> {
    static ValueSetter<std::vector<E>> compile(const nlohmann::json& v, CompileContext& c) {
        codec::expect(codec::isArray(v), c, "an array");
        std::vector<ValueSetter<E>> items;
        for (size_t i = 0; i < codec::arraySize(v); ++i) items.push_back(FieldCodec<E>::compile(codec::at(v, i), c));
        return [items](std::vector<E>& f, const Instantiation& in) {
            f.assign(items.size(), E{});
            for (size_t i = 0; i < items.size(); ++i) items[i](f[i], in);
        };
    }
    static nlohmann::json write(const std::vector<E>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const E& e : v) out.push_back(writeValue(e));
        return out;
    }
};

// A codec may leave out write(): such a field then reads as null.
template <class V> nlohmann::json writeValue(const V& v) {
    if constexpr (requires { FieldCodec<V>::write(v); }) return FieldCodec<V>::write(v);
    else return nullptr;
}

template <class T>
class Fields {
public:
    explicit Fields(ComponentType& type) : type_(type) {}

    template <class V>
    Fields& field(std::string name, V T::*member) {
        type_.fields.push_back({std::move(name), {},
                                [member](const nlohmann::json& v, CompileContext& c) -> Setter {
                                    ValueSetter<V> s = FieldCodec<V>::compile(v, c);
                                    return [member, s](Component* comp, const Instantiation& in) {
                                        s(static_cast<T*>(comp)->*member, in);
                                    };
                                },
                                [member](const Component* c) { return writeValue(static_cast<const T*>(c)->*member); }});
        return *this;
    }
    // A text that must be one of a fixed set of words (a shape, a pattern, an
    // alignment, a fill method): the loader refuses any other, naming the file,
    // the object and the field, and listing the words.
    template <size_t N>
    Fields& oneOf(std::string name, std::string T::*member, const char* const (&words)[N]) {
        std::vector<std::string> list(words, words + N);
        type_.fields.push_back({std::move(name), list, [member, list](const nlohmann::json& v, CompileContext& c) -> Setter {
                                    std::string word = codec::toWord(v, c, list);
                                    return [member, word](Component* comp, const Instantiation&) {
                                        static_cast<T*>(comp)->*member = word;
                                    };
                                },
                                [member](const Component* c) { return nlohmann::json(static_cast<const T*>(c)->*member); }});
        return *this;
    }
    Fields& action(std::string name, void (T::*fn)()) {
        type_.actions.push_back({std::move(name), ArgKind::None,
                                 [fn](Component* c, const ActionArg&) { (static_cast<T*>(c)->*fn)(); }});
        return *this;
    }
    Fields& action(std::string name, void (T::*fn)(int)) {
        type_.actions.push_back({std::move(name), ArgKind::Int,
                                 [fn](Component* c, const ActionArg& a) { (static_cast<T*>(c)->*fn)(a.i); }});
        return *this;
    }
    Fields& action(std::string name, void (T::*fn)(const std::string&)) {
        type_.actions.push_back({std::move(name), ArgKind::Text,
                                 [fn](Component* c, const ActionArg& a) { (static_cast<T*>(c)->*fn)(a.s); }});
        return *this;
    }
    Fields& action(std::string name, void (T::*fn)(std::string)) {
        type_.actions.push_back({std::move(name), ArgKind::Text,
                                 [fn](Component* c, const ActionArg& a) { (static_cast<T*>(c)->*fn)(a.s); }});
        return *this;
    }

private:
    ComponentType& type_;
};

template <class T>
concept Describable = requires(Fields<T>& f) { T::describe(f); };

class Registry {
public:
    // Registers T under `name`. Registering the same class under the same name
    // again returns the type made the first time (test fixtures register in
    // every set-up). Another class under a name already taken is a programmer's
    // mistake that would silently re-route every scene using the name: it stops
    // the process with a message naming both classes.
    // Registers T under its class name (sceneTypeName); the named form is for a
    // component whose scenes call it something else.
    template <class T>
    ComponentType& add() {
        return add<T>(sceneTypeName(typeid(T)));
    }
    template <class T>
    ComponentType& add(std::string name) {
        if (auto it = types_.find(name); it != types_.end()) {
            if (typeid(*it->second->probe) == typeid(T)) return *it->second;
            nameTaken(name, *it->second->probe, readableTypeName<T>());
        }
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->create = [] { return std::unique_ptr<Component>(new T()); };
        type->hooks = hookMaskOf<T>();
        type->probe = type->create();
        if constexpr (Describable<T>) {
            Fields<T> f(*type);
            T::describe(f);
        }
        ComponentType& ref = *type;
        types_[name] = std::move(type);
        return ref;
    }
    const ComponentType* find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second.get();
    }
    // The registered type of a live component (nullptr for unregistered ones).
    const ComponentType* typeOf(const Component* c) const;
    // Creates a component of a registered type on an object at run time.
    Component* addTo(SceneObject* object, const ComponentType& type) const;

private:
    [[noreturn]] static void nameTaken(const std::string& name, const Component& holder, const std::string& newcomer);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

Registry& registry();

// Adds a registered component by class at run time, with its type recorded so
// callbacks and messages can reach it.
template <class T> T* addComponent(SceneObject* object, std::string_view typeName) {
    const ComponentType* t = registry().find(typeName);
    return static_cast<T*>(registry().addTo(object, *t));
}

}  // namespace mecha
