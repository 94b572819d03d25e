/*
 * Reads and writes one field of a live component by name. Both directions find the field's
 * description through the registry. A read asks that description for JSON; a write has it compile
 * the JSON into a setter, with paths resolved against the running engine, and then runs the setter
 * on the component. A refusal during compilation ends as a false return with an error text.
 */
#include "platform/scene/FieldAccess.h"

#include <stdexcept>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"

namespace mecha {
namespace {

// Carries a fail() message out of compile, since fail() must not return; writeField turns it into
// its error text.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The loader's questions answered from the live scene: paths name objects that
// exist now, and the objects met are the instantiation the setter sees.
class LiveContext final : public CompileContext {
public:
    explicit LiveContext(Engine& engine) : engine_(engine) {}
    [[noreturn]] void fail(const std::string& message) override { throw Refused(message); }
    // The index is a position in `objects`, the same list the setter later receives. A path met
    // twice gets two entries, both naming the same object.
    int objectIndex(const std::string& path) override {
        SceneObject* o = engine_.findPath(path);
        if (!o || o->destroying()) fail("no object at path \"" + path + "\"");
        objects.push_back(o);
        return int(objects.size()) - 1;
    }
    std::vector<const ComponentType*> componentsOf(int index) override {
        std::vector<const ComponentType*> out;
        for (auto& c : objects[size_t(index)]->components())
            if (const ComponentType* t = registry().typeOf(c.get())) out.push_back(t);
        return out;
    }
    Template loadTemplate(const std::string& name) override {
        try {
            return mecha::loadTemplate(engine_.assetDir(), name);
        } catch (const LoadError& e) {
            // Rethrown as Refused because writeField does not catch LoadError.
            fail("template \"" + name + "\": " + e.what());
        }
    }
    std::vector<SceneObject*> objects;

private:
    Engine& engine_;
};

const FieldDesc* describedField(const Component& c, std::string_view field, std::string& error) {
    const ComponentType* type = registry().typeOf(&c);
    const FieldDesc* f = type ? type->field(field) : nullptr;
    if (!f) {
        // A component whose type is not registered is reported by its C++ type name.
        error = (type ? type->name : readableTypeName(typeid(c))) + " has no field \"" + std::string(field) + "\"";
    }
    return f;
}

}  // namespace

Component* findComponent(const SceneObject& object, std::string_view typeName) {
    for (auto& c : object.components()) {
        const ComponentType* t = registry().typeOf(c.get());
        if (t && t->name == typeName) return c.get();
    }
    return nullptr;
}

bool readField(const Component& component, std::string_view field, nlohmann::json& out, std::string& error) {
    const FieldDesc* f = describedField(component, field, error);
    if (!f) return false;
    out = f->read(&component);
    return true;
}

bool writeField(Component& component, std::string_view field, const nlohmann::json& value, std::string& error) {
    const FieldDesc* f = describedField(component, field, error);
    if (!f) return false;
    LiveContext ctx(Engine::current());
    try {
        // Compile must finish first: it fills ctx.objects for the setter, and a value refused
        // there has not yet touched the component.
        Setter set = f->compile(value, ctx);
        set(&component, Instantiation{ctx.objects});
    } catch (const Refused& e) {
        error = e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("malformed value: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace mecha
