// The scene loader, in three parts:
//   files        reading files, the template cache and its cycle guard
//   Compiler     one file's JSON to a node list in two passes: the structure
//                (objects, placed templates, component types), then every
//                field value, with path references resolved
//   entry points compileSceneFile, loadTemplate, the build list, and
//                instantiateData, which places a node list in the engine
#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/json/Json.h"

namespace mecha {
using json = nlohmann::json;

namespace {

// Scene files nest two JSON levels per level of children, plus a few for
// field values.
constexpr JsonLimits kSceneJsonLimits{size_t(64) << 20, 2 * kMaxObjectDepth + 16};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keyed by the file's path rather than the template's name, so two asset folders with equal
// template names keep separate entries. There is no lock here or on the set below: templates must
// be loaded from one thread at a time.
std::map<std::string, Template>& templateCache() {
    static std::map<std::string, Template> cache;
    return cache;
}
// Paths of the templates being compiled at this moment, outermost to innermost. Its size is
// therefore the current nesting of templates, and meeting a path that is already in it means a
// cycle.
std::set<std::string>& templatesInProgress() {
    static std::set<std::string> s;
    return s;
}

std::string prefabPath(const std::string& assetDir, const std::string& name) {
    return assetDir + "/prefabs/" + name + ".json";
}

// Builds one file's node list in two passes: the structure first (objects,
// templates placed, component types), then every field value, so that references
// can point forwards as well as backwards.
class Compiler final : public CompileContext {
public:
    // The Compiler serves one file and one compile call: nodes, paths and pending components pile
    // up in its members and are not reset.
    Compiler(std::string assetDir, std::string file) : assetDir_(std::move(assetDir)) { data_->file = std::move(file); }

    // A template document is itself the one top object; a scene document is a wrapper around an
    // array of them. The pending components hold pointers into doc, so it must stay alive and
    // unchanged until this returns.
    std::shared_ptr<SceneData> compile(const json& doc, bool isTemplate) {
        try {
            if (isTemplate) {
                structure(doc, -1);
            } else {
                where_ = {};
                if (!doc.is_object()) fail("a scene file holds an object with \"objects\"");
                for (auto& [k, v] : doc.items())
                    if (k != "objects") fail("unknown key \"" + k + "\"");
                if (!doc.contains("objects") || !doc["objects"].is_array()) fail("\"objects\" must be an array");
                for (auto& o : doc["objects"]) structure(o, -1);
            }
            // By now every node and component of the file exists, so a field of the first object
            // can name the last one. Entries run in the order they were queued, which lets a later
            // override win over an earlier value.
            for (auto& p : pending_) compileComponent(p);
        } catch (const json::exception& e) {
            // where_ still describes the spot being read when the exception left it, so fail can
            // name the place here too.
            fail(std::string("malformed value: ") + e.what());
        } catch (const LoadError&) {
            // Must stand before the std::exception handler: LoadError derives from it, and a
            // message that already has its place would get the place added a second time.
            throw;
        } catch (const std::exception& e) {  // whatever a field's reader ran into still names the place
            fail(std::string("cannot be read: ") + e.what());
        }
        return data_;
    }

    // Builds the message from the parts of where_ that are set, for example "F: object '/A/B',
    // component 'T', field 'speed': unknown field". Code that moves on to another object,
    // component or field has to update where_ first, or the message names the wrong place.
    [[noreturn]] void fail(const std::string& message) override {
        std::string msg = data_->file;
        if (!where_.object.empty()) msg += ": object '" + where_.object + "'";
        if (!where_.component.empty()) msg += ", component '" + where_.component + "'";
        if (!where_.field.empty()) msg += ", field '" + where_.field + "'";
        throw LoadError(msg + ": " + message);
    }

    // Called by field readers during the second pass. The index counts from the start of this
    // file's node list; once the file is placed as a template inside another, the base stored with
    // the setter accounts for the shift.
    int objectIndex(const std::string& path) override {
        int found = resolve(path);
        if (found < 0) fail("no object at path \"" + path + "\"");
        return found - fileBase_;
    }

    // Takes an index as objectIndex returns it, hence the fileBase_ added back. The list includes
    // components that came with a placed template.
    std::vector<const ComponentType*> componentsOf(int index) override {
        std::vector<const ComponentType*> out;
        for (auto& c : data_->nodes[index + fileBase_].components) out.push_back(c.type);
        return out;
    }

    // Hides the free function of the same name and calls it. An error inside the template is
    // wrapped with the place in this file, so a failure several templates down reads as a chain
    // from the outer file to the inner one.
    Template loadTemplate(const std::string& name) override {
        try {
            return mecha::loadTemplate(assetDir_, name);
        } catch (const LoadError& e) {
            fail(std::string("template \"") + name + "\": " + e.what());
        }
    }

private:
    struct Where { std::string object, component, field; };
    // A component whose values wait for the second pass. Node and component are indices, not
    // pointers, because both vectors may still grow and move their elements during the first pass.
    struct PendingComponent {
        int node;
        int component;   // index into the node's components
        const json* fields;
        bool override_;  // values of a placed template: replace what the template wrote
    };

    // Paths are built once per node, when its name is final: rebuilding them
    // from the parents at every node made deep files cost the cube of their depth.
    const std::string& pathOf(int i) const { return paths_[size_t(i)]; }

    // Records path and depth of the nodes from `first` on (a new object, or the
    // copy of a placed template).
    void named(size_t first) {
        // A parent always comes before its children in the list, so its path and depth are ready
        // when the child needs them. This holds within a template's copy as well.
        for (size_t i = first; i < data_->nodes.size(); ++i) {
            const int parent = data_->nodes[i].parent;
            paths_.resize(data_->nodes.size());
            depths_.resize(data_->nodes.size());
            paths_[i] = (parent >= 0 ? paths_[size_t(parent)] : std::string()) + "/" + data_->nodes[i].name;
            // Top objects are filed under parent -1, the value resolve starts from for an absolute
            // path.
            children_.emplace(ChildKey{parent, data_->nodes[i].name}, int(i));  // keeps the first of a name
            depths_[i] = parent >= 0 ? depths_[size_t(parent)] + 1 : 1;
            if (depths_[i] > kMaxObjectDepth)
                fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        }
    }

    // The first child of that name, as the engine's own lookup finds it; one
    // hash lookup, so a file of many references loads in linear time.
    int childNamed(int parent, std::string_view name) const {
        // Returns -1 when there is no such child, which resolve passes on as not found.
        auto it = children_.find(ChildKey{parent, std::string(name)});
        return it == children_.end() ? -1 : it->second;
    }

    // Absolute paths start at the file's top objects; others at the object whose
    // field is being read.
    int resolve(const std::string& path) const {
        // While walking, -1 stands for the level above the top objects. From a top object "/A",
        // the path "../B" goes to -1 and then finds "/B", while "../../B" fails at the second step
        // up. A path that ends at that level, such as "/", also returns -1 and so counts as no
        // object.
        int at;
        std::string_view rest = path;
        if (path.empty()) return -1;
        if (path[0] == '/') {
            at = -1;
            rest.remove_prefix(1);
        } else {
            at = current_;
        }
        while (!rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view seg = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            // Skips empty segments, so doubled and trailing slashes do no harm, and "." stays
            // where it is.
            if (seg.empty() || seg == ".") continue;
            if (seg == "..") {
                if (at < 0) return -1;
                at = data_->nodes[at].parent;
                continue;
            }
            at = childNamed(at, seg);
            if (at < 0) return -1;
        }
        return at;
    }

    // A single number fills all three axes: a scale of 2 becomes {2, 2, 2}. The field name is set
    // before the numbers are read so that an error in one of them names it, and cleared only on
    // success.
    Vec3 vec3(const json& v, const char* key, double limit) {
        where_.field = key;
        Vec3 out;
        if (v.is_number()) {
            float s = codec::number(v, *this, limit);
            out = {s, s, s};
        } else {
            if (!v.is_array() || v.size() != 3) fail(std::string("\"") + key + "\" must be [x, y, z]");
            out = {codec::number(v[0], *this, limit), codec::number(v[1], *this, limit),
                   codec::number(v[2], *this, limit)};
        }
        where_.field.clear();
        return out;
    }

    // Writes only the keys that are present. For a plain object the rest keep the Node defaults;
    // for a placed template they keep what the template gave its top object.
    void transform(SceneData::Node& n, const json& o) {
        if (o.contains("name")) {
            if (!o["name"].is_string()) fail("\"name\" must be a text");
            n.name = o["name"].get<std::string>();
        }
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) fail("\"tag\" must be a text");
            n.tag = o["tag"].get<std::string>();
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) fail("\"active\" must be true or false");
            n.active = o["active"].get<bool>();
        }
        if (o.contains("position")) n.position = vec3(o["position"], "position", kMaxCoordinate);
        if (o.contains("rotation")) {
            // Angles get the general number limit, not the coordinate limit, which is meant for
            // positions.
            Vec3 e = vec3(o["rotation"], "rotation", codec::kMaxNumber);
            n.rotation = Quat::euler(e.x, e.y, e.z);
        }
        if (o.contains("scale")) n.scale = vec3(o["scale"], "scale", kMaxScale);
    }

    // Adds one object and, by recursion, its children. The order matters: the node first, then its
    // final name and path, then components, then "set", then children. Hence "set" can reach the
    // template's own objects and components added beside it, but not the children listed in the
    // same object, which do not exist yet.
    void structure(const json& o, int parent) {
        // Until the name is known a "?" stands in for it in messages.
        where_ = {parent >= 0 ? pathOf(parent) + "/?" : "?", "", ""};
        if (!o.is_object()) fail("an object must be a JSON object");
        static const std::set<std::string> plainKeys = {"name", "tag", "active", "position", "rotation",
                                                        "scale", "components", "children"};
        static const std::set<std::string> placedKeys = {"template", "name", "tag", "active", "position",
                                                         "rotation", "scale", "set", "components", "children"};
        bool placed = o.contains("template");
        // A readable name goes into where_ early so that an unknown key is reported against the
        // object it is in.
        if (o.contains("name") && o["name"].is_string())
            where_.object = (parent >= 0 ? pathOf(parent) : "") + "/" + o["name"].get<std::string>();
        for (auto& [k, v] : o.items())
            if (!(placed ? placedKeys : plainKeys).count(k)) fail("unknown key \"" + k + "\"");

        // Taken before anything is appended, so it is the place of the new object, or of the top
        // object of the template's copy.
        int index = int(data_->nodes.size());
        if (placed) {
            if (!o["template"].is_string()) fail("\"template\" must be a template name");
            std::string tname = o["template"].get<std::string>();
            // Compiles the template on first use, with a Compiler of its own that runs inside this
            // call; where_ and current_ of this one are not touched.
            Template t = loadTemplate(tname);
            // Copy the template's nodes; its own values keep pointing into its copy.
            for (const auto& src : t.data->nodes) {
                SceneData::Node n = src;
                // The template's top object goes under the parent here and the others move by
                // index: placed at 5, a node whose parent was 0 gets parent 5. The setter bases
                // below move alike, and add up over nested placements: a template at 2 inside one
                // placed at 5 ends with base 7.
                n.parent = src.parent < 0 ? parent : src.parent + index;
                for (auto& c : n.components)
                    for (auto& s : c.sets) s.base += index;
                data_->nodes.push_back(std::move(n));
            }
            // After the copy, so the values written at the placement replace the template's.
            transform(data_->nodes[index], o);
        } else {
            // Only a plain object needs a name; a placed one without it keeps the name of the
            // template's top object.
            if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
                fail("every object needs a \"name\"");
            SceneData::Node n;
            n.parent = parent;
            transform(n, o);
            data_->nodes.push_back(std::move(n));
        }
        // Must follow transform, since a new name changes the path of the object and of everything
        // below it.
        named(size_t(index));
        where_.object = pathOf(index);

        if (o.contains("components")) {
            if (!o["components"].is_array()) fail("\"components\" must be an array");
            for (const auto& c : o["components"]) addComponent(index, c);
        }
        if (placed && o.contains("set")) {
            const json& set = o["set"];
            if (!set.is_object()) fail("\"set\" must map object paths to component values");
            for (auto& [path, comps] : set.items()) {
                // Makes relative paths in "set" start at the placed object.
                current_ = index;
                // The empty path means the placed object itself and is handled here because
                // resolve treats it as not found.
                int target = path.empty() ? index : resolve(path);
                if (target < 0) fail("\"set\": no object \"" + path + "\" in template \"" + o["template"].get<std::string>() + "\"");
                if (!comps.is_object()) fail("\"set\": \"" + path + "\" must map component types to values");
                for (auto& [typeName, fields] : comps.items()) {
                    auto& comps2 = data_->nodes[target].components;
                    // Finds the first component of that type; if an object has two of the same
                    // type, the second cannot be reached through "set".
                    int ci = -1;
                    for (size_t i = 0; i < comps2.size(); ++i)
                        if (comps2[i].type->name == typeName) { ci = int(i); break; }
                    if (ci < 0) fail("\"set\": object \"" + pathOf(target) + "\" has no component " + typeName);
                    if (!fields.is_object()) fail("\"set\": values of " + typeName + " must be an object");
                    // Queued behind the template's copied values and behind components added
                    // above, so these values replace both. Paths inside them are resolved from the
                    // target object, not from the placed one.
                    pending_.push_back({target, ci, &fields, true});
                }
            }
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) fail("\"children\" must be an array");
            for (const auto& c : o["children"]) structure(c, index);
        }
    }

    // Checks the type and the enabled flag at once and leaves the fields for the second pass. The
    // component is in the list from here on, so "set" and componentsOf can find it.
    void addComponent(int node, const json& c) {
        where_.component.clear();
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail("a component needs a \"type\"");
        std::string typeName = c["type"].get<std::string>();
        where_.component = typeName;
        const ComponentType* type = registry().find(typeName);
        if (!type) fail("unknown component type");
        SceneData::ComponentData cd{type, true, {}};
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) fail("\"enabled\" must be true or false");
            cd.enabled = c["enabled"].get<bool>();
        }
        auto& comps = data_->nodes[node].components;
        comps.push_back(std::move(cd));
        // Passes the whole component object, "type" and "enabled" included; compileComponent skips
        // those two for such entries.
        pending_.push_back({node, int(comps.size()) - 1, &c, false});
        where_.component.clear();
    }

    // Turns each JSON value of one component into a setter. The field's compile may call back into
    // objectIndex, componentsOf or loadTemplate, which depend on current_ and fileBase_ being set
    // first.
    void compileComponent(const PendingComponent& p) {
        current_ = p.node;
        fileBase_ = 0;
        // The reference stays valid because the second pass adds neither nodes nor components.
        auto& comp = data_->nodes[p.node].components[p.component];
        where_ = {pathOf(p.node), comp.type->name, ""};
        for (auto& [key, value] : p.fields->items()) {
            // In a plain component both were dealt with by addComponent. In an override "enabled"
            // is applied below, and "type" gets no exception: it is looked up as a field.
            if (!p.override_ && (key == "type" || key == "enabled")) continue;
            where_.field = key;
            if (key == "enabled") {  // a placed template switches one of its components on or off
                if (!value.is_boolean()) fail("\"enabled\" must be true or false");
                comp.enabled = value.get<bool>();
                continue;
            }
            const FieldDesc* f = comp.type->field(key);
            if (!f) fail("unknown field");
            Setter s = f->compile(value, *this);
            // A value the template wrote for the same field is replaced where it stands, so a
            // field has at most one setter. The base becomes 0 along with it: the template's value
            // counted from the start of its copy, the new one counts from the start of this file.
            bool replaced = false;
            for (auto& existing : comp.sets)
                if (existing.field == f) { existing = {f, std::move(s), 0}; replaced = true; break; }
            if (!replaced) comp.sets.push_back({f, std::move(s), 0});
        }
        where_.field.clear();
    }

    std::string assetDir_;
    std::shared_ptr<SceneData> data_ = std::make_shared<SceneData>();
    std::vector<PendingComponent> pending_;
    // Names are unique only among the children of one parent, so both together form the key.
    struct ChildKey {
        int parent;
        std::string name;
        bool operator==(const ChildKey&) const = default;
    };
    struct ChildKeyHash {
        // The parent -1 of top objects wraps to a large unsigned number, which is well defined and
        // fine for a hash.
        size_t operator()(const ChildKey& k) const { return std::hash<std::string>{}(k.name) * 31 + size_t(k.parent); }
    };
    std::unordered_map<ChildKey, int, ChildKeyHash> children_;  // (parent, name) -> first such node
    std::vector<std::string> paths_;  // per node, as pathOf gives it
    std::vector<int> depths_;         // per node: 1 for a top object
    // The place that fail reports, kept up to date by both passes.
    Where where_;
    // The node that relative paths start from: the object whose fields are being compiled, or the
    // placed object while its "set" paths are looked up.
    int current_ = -1;
    int fileBase_ = 0;
};

}  // namespace

// fileName is used for messages and stored in the data; nothing is opened under it. assetDir is
// where templates named in the text are looked for.
std::shared_ptr<const SceneData> compileSceneText(const std::string& assetDir, const std::string& fileName,
                                                  const std::string& text, bool isTemplate) {
    JsonResult doc = parseJson(text, kSceneJsonLimits);
    if (!doc.ok()) throw LoadError(fileName + ": not valid JSON: " + doc.error);
    // The parsed document is a local here and outlives the Compiler's work on it, as its pending
    // pointers require.
    Compiler c(assetDir, fileName);
    auto data = c.compile(doc.value, isTemplate);
    return data;
}

std::shared_ptr<const SceneData> compileSceneFile(const std::string& assetDir, const std::string& path) {
    return compileSceneText(assetDir, path, readFile(path), false);
}

// Returns a cached template or compiles it, which may come back here for each template placed
// inside. If A places B and B places A, the second request for A finds its path in progress and
// throws.
Template loadTemplate(const std::string& assetDir, const std::string& name) {
    std::string path = prefabPath(assetDir, name);
    auto& cache = templateCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Runs only on a cache miss; a refused name never gets into the cache, so it is refused each
    // time. A single slash is allowed and leads to a subfolder of prefabs.
    if (name.empty() || name.find("..") != std::string::npos) throw LoadError("bad template name \"" + name + "\"");
    if (templatesInProgress().count(path)) throw LoadError(path + ": the template contains itself");
    // Each template placed in one being compiled is compiled inside it: a chain
    // of templates, each the top object of the last, adds no object depth but
    // stack all the same.
    if (templatesInProgress().size() >= size_t(kMaxObjectDepth))
        throw LoadError(path + ": templates placed inside each other more than " + std::to_string(kMaxObjectDepth) +
                        " deep");
    // Has to be removed on every way out: a path left behind would make the next load of this
    // template fail as containing itself.
    templatesInProgress().insert(path);
    try {
        Template t{name, compileSceneText(assetDir, path, readFile(path), true)};
        templatesInProgress().erase(path);
        // Stored only after success, so a template that failed is read again at the next request.
        cache[path] = t;
        return t;
    } catch (...) {
        templatesInProgress().erase(path);
        throw;
    }
}

// The next request for each template reads its file again.
void clearTemplateCache() { templateCache().clear(); }

std::vector<std::string> loadBuildList(const std::string& assetDir) {
    std::string path = assetDir + "/scenes/build.json";
    return parseBuildList(readFile(path), path);
}

// Keeps the order of the file and any duplicates. Unlike a scene file, other keys beside "scenes"
// are ignored, and an empty list is accepted.
std::vector<std::string> parseBuildList(const std::string& text, const std::string& path) {
    JsonResult parsed = parseJson(text, kSceneJsonLimits);
    if (!parsed.ok()) throw LoadError(path + ": not valid JSON: " + parsed.error);
    const json& doc = parsed.value;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw LoadError(path + ": needs \"scenes\": [names]");
    std::vector<std::string> out;
    for (auto& s : doc["scenes"]) {
        if (!s.is_string()) throw LoadError(path + ": scene names are texts");
        std::string name = s.get<std::string>();
        // The engine loads scenes/NAME.json: no other name could ever load.
        if (name.empty() || name.find('/') != std::string::npos)
            throw LoadError(path + ": \"" + name + "\" is not a scene file name");
        out.push_back(std::move(name));
    }
    return out;
}

// Works in two passes, like the Compiler: first all objects with their components, then the field
// values. A setter may refer to an object further down the list, so none can run before the list
// is complete.
std::vector<SceneObject*> instantiateData(Engine& engine, const SceneData& data, SceneObject* parent,
                                          const Pose* pose) {
    std::vector<SceneObject*> objects;
    objects.reserve(data.nodes.size());
    bool firstRoot = true;
    for (const auto& n : data.nodes) {
        // Works because parents come before children in the node list; the objects vector matches
        // that list index for index.
        SceneObject* p = n.parent < 0 ? parent : objects[n.parent];
        SceneObject* o = engine.createDormant(n.name, p);
        o->setTag(n.tag);
        // These members are assigned directly: setActive would look at the hierarchy, and the
        // object is not to wake yet.
        o->activeSelf_ = n.active;
        o->localPosition_ = n.position;
        o->localRotation_ = n.rotation;
        o->localScale_ = n.scale;
        // Comes after the local values above, which would otherwise overwrite the pose. The pose
        // is in world space and setPosition converts it for the parent; the scale stays as the
        // data has it.
        if (n.parent < 0 && pose && firstRoot) {
            o->setPosition(pose->position);
            o->setRotation(pose->rotation);
            firstRoot = false;
        }
        for (const auto& c : n.components) {
            // Attached in the order of the data, so the second pass can match components to their
            // setters by position.
            Component* comp = o->attach(c.type->create(), c.type->hooks, c.type);
            comp->enabled_ = c.enabled;
        }
        objects.push_back(o);
    }
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        const auto& n = data.nodes[i];
        for (size_t ci = 0; ci < n.components.size(); ++ci) {
            Component* comp = objects[i]->components()[ci].get();
            // The base tells the setter where its own file's nodes begin in objects: index 1 in a
            // template placed at 5 means objects[6].
            for (const auto& s : n.components[ci].sets) s.set(comp, Instantiation{objects, s.base});
        }
    }
    return objects;
}

}  // namespace mecha
