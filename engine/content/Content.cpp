/*
 * Builds the entities of a scene from JSON files and checks such files without keeping the result.
 * BuildDocument is the common path: registered expanders turn extra sections into entities, a
 * Builder creates the entities with their templates and components, and only then are references
 * resolved and required fields checked. Problems are collected in a FieldReader and appended to
 * the caller's list, so one run reports many of them. Loading and templates go through a cache of
 * parsed documents shared by the whole program, while the checking functions build into scratch
 * scenes that are dropped afterwards.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/AssetFolders.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/Storage.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

// A static inside the function is created at its first use, so an expander can be registered from
// another file's static initialiser whatever the order of initialisation.
std::map<std::string, Content::Expander>& Expanders() {
    static std::map<std::string, Content::Expander> e;
    return e;
}

// The keys of an entity description, in the order of EntityKey.
constexpr std::string_view kEntityKeys[] = {"id",    "name",     "tag",      "layer",     "active",   "position",
                                            "rotation", "scale", "components", "children", "template", "override"};
// The position in this list is the index into kEntityKeys, so a new key goes to the same place in
// both: "layer" is kEntityKeys[3] and kLayer is 3. kEntityKeyCount stays last, as it sizes the
// table in EntityKeys.
enum EntityKey { kId, kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kTemplate,
                 kOverride, kEntityKeyCount };

// The values of an entity description's keys, found in one walk of the description.
struct EntityKeys {
    // Null means the key is absent; a key written with a JSON null has a pointer and is treated as
    // present. The pointers lead into the description, which must outlive this object.
    const json* value[kEntityKeyCount] = {};
    bool allKnown = true;

    explicit EntityKeys(const json& desc) {
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            const std::string& key = it.key();
            int found = -1;
            for (int k = 0; k < kEntityKeyCount && found < 0; ++k)
                if (key == kEntityKeys[k]) found = k;
            if (found < 0)
                allKnown = false;
            else
                value[found] = &*it;
        }
    }
    const json* operator[](EntityKey key) const { return value[key]; }
};

// Builds the entities of one file into a scene, keeping an id table for references.
class Builder {
public:
    // The resolver captures this builder, so references must be resolved while it is alive;
    // BuildDocument does so before it returns.
    Builder(Scene& s, FieldReader& r) : scene(s), reader(r) {
        reader.SetResolver([this](const std::string& id) { return Resolve(id); });
    }

    void BuildList(const json& list, Node* parent, const std::string& scope) {
        if (!list.is_array()) {
            reader.Error("\"entities\" must be a list");
            return;
        }
        for (const json& e : list) BuildEntity(e, parent, scope);
    }

    // Builds one description and, through its "children", everything below it. `scope` is a prefix
    // for ids and follows template instances, not parents: an instance "orc1" gives its template
    // the scope "orc1/", so an entity "sword" at any depth of that template is registered as
    // "orc1/sword". Returns null when the description is not an object or its template cannot be
    // built; other problems are reported and building goes on.
    Entity* BuildEntity(const json& desc, Node* parent, const std::string& scope) {
        if (!desc.is_object()) {
            reader.Error("an entity must be an object");
            return nullptr;
        }
        const EntityKeys keys(desc);
        // The id and name are read with their type checked: a problem is reported once the entity's
        // label is known, and the entity is built without them.
        std::string id, name;
        const bool idOk = TextKey(keys[kId], id);
        const bool nameOk = TextKey(keys[kName], name);
        std::string label = !id.empty() ? id : !name.empty() ? name : std::string("(unnamed)");
        FieldReader::EntityScope entityScope(reader, scope + label);
        for (auto [ok, key] : {std::pair{idOk, kId}, std::pair{nameOk, kName}}) {
            if (ok) continue;
            FieldReader::FieldScope f(reader, std::string(kEntityKeys[key]));
            reader.Error("expected a text, found " + JsonTypeName(*keys[key]));
        }
        // The description is walked again only when EntityKeys met an unknown key, so a correct
        // file pays for one walk.
        if (!keys.allKnown) {
            for (auto it = desc.begin(); it != desc.end(); ++it) {
                bool known = false;
                for (std::string_view k : kEntityKeys) known = known || it.key() == k;
                if (!known) {
                    FieldReader::FieldScope f(reader, it.key());
                    reader.Error("unknown entity key");
                }
            }
        }

        Entity* entity = nullptr;
        std::string templateScope;  // the scope of a template instance's own ids
        if (const json* templateName = keys[kTemplate]) {
            const json& t = *templateName;
            if (!t.is_string()) {
                FieldReader::FieldScope f(reader, "template");
                reader.Error("expected a template name");
                return nullptr;
            }
            templateScope = scope + (id.empty() ? label : id) + "/";
            // The template's root becomes this entity. The keys, components and overrides below
            // are then applied on top of what the template set, so the instance has the last word.
            entity = BuildTemplate(t.get_ref<const std::string&>(), parent, templateScope);
            if (!entity) return nullptr;
        } else {
            entity = &scene.CreateEntity(name.empty() ? label : name, parent);
        }
        if (!name.empty()) entity->name = name;
        // A template instance can be known under two ids: the one the template gives its root,
        // inside the template's scope, and this one in the scope around it.
        if (!id.empty()) Register(scope + id, *entity);
        ApplyEntityKeys(keys, *entity);

        // Components of the description: a type already on a template root is overridden, others are added.
        if (const json* components = keys[kComponents]) {
            const json& comps = *components;
            FieldReader::FieldScope f(reader, "components");
            if (!comps.is_array()) {
                reader.Error("expected a list of components");
            } else {
                for (const json& c : comps) ReadComponent(c, *entity, scope);
            }
        }
        // The two scopes differ on purpose: the first finds the target inside the template, the
        // second is for ids named in the override's fields. An override "sword/Damage" on "orc1"
        // changes the entity "orc1/sword", yet its fields can refer to entities beside "orc1".
        if (const json* overrides = keys[kOverride])
            ApplyOverrides(*overrides, *entity, keys[kTemplate] ? templateScope : scope, scope);
        if (const json* children = keys[kChildren]) {
            FieldReader::FieldScope f(reader, "children");
            BuildList(*children, &entity->GetNode(), scope);
        }
        return entity;
    }

    // Registered ids come first; an unknown id starting with '@' asks for a template, so "@goblin"
    // leads to Prefab("goblin"). Resolving can therefore build new entities.
    Entity* Resolve(const std::string& id) {
        auto it = ids.find(id);
        if (it != ids.end()) return it->second;
        if (!id.empty() && id[0] == '@') return Prefab(id.substr(1));
        return nullptr;
    }

    // Reports the required fields left unset on every component this file built, under the file and
    // entity that last described the component (the instance over its template).
    void CheckRequired() {
        // reader.file is left at the last component's file, so this must stay the last step that
        // reports anything for a document.
        for (const Origin& o : origins) {
            reader.file = originFiles[o.file];
            FieldReader::EntityScope entityScope(reader, originEntities[o.entity]);
            o.component->Type().CheckRequired(*o.component, reader);
        }
    }

    const std::vector<fs::path>& TemplatesRead() const { return templatesRead; }

private:
    // The value under `key` of an object, or null.
    static const json* Key(const json& desc, const char* key) {
        auto it = desc.find(key);
        return it == desc.end() ? nullptr : &*it;
    }

    // A key that must hold a text (null when absent): false when it is there with another type.
    static bool TextKey(const json* value, std::string& out) {
        if (!value) return true;
        if (!value->is_string()) return false;
        out = value->get_ref<const std::string&>();
        return true;
    }

    // `id` is the full id with its scope. On a duplicate the first entity keeps it and the second
    // is still built, so references go on reaching the first.
    void Register(std::string id, Entity& e) {
        auto [it, added] = ids.try_emplace(std::move(id), &e);
        if (added) return;
        FieldReader::FieldScope f(reader, "id");
        reader.Error("the id '" + it->first + "' is used twice");
    }

    // Only keys that are present touch the entity, so an instance keeps its template's values for
    // the others. Position and rotation are read into a copy of the current value and then set
    // through the node.
    void ApplyEntityKeys(const EntityKeys& keys, Entity& e) {
        Node& n = e.GetNode();
        if (const json* tag = keys[kTag]) {
            FieldReader::FieldScope f(reader, "tag");
            FieldTraits<std::string>::Read(*tag, e.tag, reader);
        }
        if (const json* layer = keys[kLayer]) {
            FieldReader::FieldScope f(reader, "layer");
            const json& l = *layer;
            // Whole numbers from 0 to 31 are taken as they are. 32 or -1 fails here, is no text
            // either, and so ends in the error below.
            if (JsonFits<int>(l) && l.get<int>() >= 0 && l.get<int>() < 32) {
                e.layer = l.get<int>();
            } else if (l.is_string() && Layers::NameToLayer(l.get<std::string>()) >= 0) {
                e.layer = Layers::NameToLayer(l.get<std::string>());
            } else {
                reader.Error("expected a layer number 0-31 or a layer name");
            }
        }
        if (const json* activeFlag = keys[kActive]) {
            FieldReader::FieldScope f(reader, "active");
            bool active = true;
            FieldTraits<bool>::Read(*activeFlag, active, reader);
            e.SetActive(active);
        }
        if (const json* positionValue = keys[kPosition]) {
            FieldReader::FieldScope f(reader, "position");
            glm::vec3 position = n.LocalPosition();
            FieldTraits<glm::vec3>::Read(*positionValue, position, reader);
            n.SetLocalPosition(position);
        }
        if (const json* rotationValue = keys[kRotation]) {
            FieldReader::FieldScope f(reader, "rotation");
            glm::quat rotation = n.LocalRotation();
            FieldTraits<glm::quat>::Read(*rotationValue, rotation, reader);
            n.SetLocalRotation(rotation);
        }
        if (const json* scaleValue = keys[kScale]) {
            FieldReader::FieldScope f(reader, "scale");
            const json& s = *scaleValue;
            // One number scales all three axes, so 2 gives (2, 2, 2). A list of two sets x and y
            // and leaves z at 1, so [2, 3] gives (2, 3, 1).
            if (s.is_number()) {
                float v = 1.0f;
                if (JsonToFloat(s, v))
                    n.SetLocalScale(glm::vec3(v));
                else
                    reader.Error("the number " + s.dump() + " is beyond the float range");
            } else {
                glm::vec3 v(1.0f);
                if (ReadFloats(s, &v.x, 2, 3, reader)) n.SetLocalScale(v);
                if (s.is_array() && s.size() == 2) n.SetLocalScale({n.LocalScale().x, n.LocalScale().y, 1.0f});
            }
        }
    }

    void ReadComponent(const json& c, Entity& e, const std::string& scope) {
        const json* type = c.is_object() ? Key(c, "type") : nullptr;
        if (!type || !type->is_string()) {
            reader.Error("a component needs a \"type\"");
            return;
        }
        ReadComponentAs(type->get_ref<const std::string&>(), c, e, scope);
    }

    // Reads the fields of `c` (its "type" and "enabled" keys aside) into the entity's component of that type.
    void ReadComponentAs(const std::string& typeName, const json& c, Entity& e, const std::string& scope) {
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) {
            reader.Error("unknown component type \"" + typeName + "\"");
            return;
        }
        // An existing component is matched by its exact TypeInfo, so a derived type does not
        // count. This is what lets an instance or an override change a template's component
        // instead of adding a second one.
        Component* target = nullptr;
        for (const auto& existing : e.Components())
            if (&existing->Type() == type) target = existing.get();
        if (!target) {
            if (!type->create) {
                reader.Error("the component type \"" + typeName + "\" cannot be created from content");
                return;
            }
            target = &type->create(e);
        }
        if (const json* enabled = Key(c, "enabled"); enabled && enabled->is_boolean())
            target->SetEnabled(enabled->get<bool>());
        // Recorded before the fields are read, so that CheckRequired blames this file and entity
        // for whatever is still unset.
        Touch(*target);
        // Ids in the fields belong to the scope in which this description was written, not to that
        // of the target entity. Both values are put back by hand after the read, as the caller
        // goes on with its own.
        std::string savedScope = std::exchange(reader.scope, scope), savedField = std::exchange(reader.field, typeName);
        type->ReadFields(static_cast<Component*>(target), c, reader, "enabled");
        reader.scope = std::move(savedScope);
        reader.field = std::move(savedField);
    }

    // "override": { "ComponentType": {fields}, "childId/ComponentType": {fields} } on a template instance.
    void ApplyOverrides(const json& overrides, Entity& root, const std::string& templateScope,
                        const std::string& outerScope) {
        FieldReader::FieldScope f(reader, "override");
        if (!overrides.is_object()) {
            reader.Error("expected an object");
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            std::string key = it.key();
            Entity* target = &root;
            std::string typeName = key;
            // The last slash splits the key, because ids inside nested templates contain slashes
            // too: "weapon/blade/Sprite" on the instance "orc1" means the Sprite of
            // "orc1/weapon/blade". Without a slash the key is a type on the root. A bad key is
            // reported and the remaining ones are still applied.
            size_t slash = key.rfind('/');
            if (slash != std::string::npos) {
                auto found = ids.find(templateScope + key.substr(0, slash));
                if (found == ids.end()) {
                    reader.Error("no entity '" + key.substr(0, slash) + "' in the template");
                    continue;
                }
                target = found->second;
                typeName = key.substr(slash + 1);
            }
            const json& c = it.value();
            if (!c.is_object()) {
                FieldReader::FieldScope k(reader, key);
                reader.Error("expected an object of fields");
                continue;
            }
            ReadComponentAs(typeName, c, *target, outerScope);
        }
    }

    Entity* BuildTemplate(const std::string& name, Node* parent, const std::string& scope) {
        // A template that holds itself, directly or through others, would never end.
        if (building.count(name)) {
            reader.Error("the template \"" + name + "\" holds itself");
            return nullptr;
        }
        std::vector<std::string> errs;
        // The pointer stays valid while nested templates are loaded below: an unordered_map does
        // not move its elements when it grows.
        const Template* t = LoadTemplate(name, errs);
        if (!t) {
            for (auto& e : errs) reader.Error(e);
            return nullptr;
        }
        // The name is in the set only while its own build runs, so a template may be used many
        // times side by side and only nesting inside itself is refused.
        building.insert(name);
        // Problems inside the template are reported under its own file; the outer file name
        // returns once it is built.
        std::string savedFile = std::exchange(reader.file, t->file);
        Entity* e = BuildEntity(*t->document, parent, scope);
        reader.file = std::move(savedFile);
        building.erase(name);
        return e;
    }

    // Every reference to "@name" shares one entity, built at the first request under the inactive
    // "__templates" node. Its ids get the scope "@name/", which keeps them apart from those of
    // placed instances.
    Entity* Prefab(const std::string& name) {
        auto it = prefabs.find(name);
        if (it != prefabs.end()) return it->second;
        if (!templateRoot) {
            templateRoot = &scene.CreateEntity("__templates");
            templateRoot->SetActive(false);
        }
        Entity* e = BuildTemplate(name, &templateRoot->GetNode(), "@" + name + "/");
        // A failed build is remembered as null, so its errors are reported once and not for each
        // reference.
        prefabs[name] = e;
        return e;
    }

    struct Template {
        // Shared ownership keeps the document alive for this build even if ReadJsonShared replaces
        // its own entry after the file changed.
        std::shared_ptr<const json> document;
        std::string file;
    };

    // The template's document, read once per build; null when it cannot be read.
    const Template* LoadTemplate(const std::string& name, std::vector<std::string>& errs) {
        auto it = templateCache.find(name);
        if (it != templateCache.end()) return &it->second;
        const fs::path path = Content::TemplatePath(name);
        // Recorded before the read, so that CheckScene also lists a template that is missing or
        // broken. A failure is not cached: the next use tries again and adds the path again.
        templatesRead.push_back(path);
        std::shared_ptr<const json> doc = Content::ReadJsonShared(path, errs);
        if (!doc) return nullptr;
        return &templateCache.emplace(name, Template{std::move(doc), path.string()}).first->second;
    }

    // Describing a component again replaces its origin in place. One built by orc.json and then
    // overridden in the scene file keeps its position in `origins` but now names the scene file
    // and the instance.
    void Touch(Component& c) {
        const Origin origin{&c, Keep(originFiles, reader.file), Keep(originEntities, reader.entity)};
        auto [it, added] = originIndex.try_emplace(&c, origins.size());
        if (added) origins.push_back(origin);
        else origins[it->second] = origin;
    }

    // The index of `text` in `texts`, added unless it is the last one there (the components of one
    // entity and the entities of one file come one after another).
    static size_t Keep(std::vector<std::string>& texts, const std::string& text) {
        // Only the last text is compared, so one that returns later is stored again: the files A,
        // A, B, A get the indices 0, 0, 1, 2.
        if (texts.empty() || texts.back() != text) texts.push_back(text);
        return texts.size() - 1;
    }

    struct Origin {
        Component* component;
        size_t file, entity;  // in originFiles and originEntities
    };

    Scene& scene;
    FieldReader& reader;
    // Keys are full ids with their scope, as Register receives them.
    std::unordered_map<std::string, Entity*> ids;
    std::unordered_map<std::string, Entity*> prefabs;
    std::unordered_map<std::string, Template> templateCache;
    std::unordered_set<std::string> building;  // templates being built, outermost first
    std::vector<fs::path> templatesRead;
    std::vector<Origin> origins;  // in the order the components were first described
    std::vector<std::string> originFiles, originEntities;
    std::unordered_map<const Component*, size_t> originIndex;
    Entity* templateRoot = nullptr;
};

// Returns false if anything was reported, but the entities built until then stay in the scene.
// `templatesRead` may be null, and is left alone when the document is not an object.
bool BuildDocument(const json& document, const std::string& fileLabel, Scene& scene, std::vector<std::string>& errors,
                   bool checkRequired, std::vector<fs::path>* templatesRead);

}  // namespace

void Content::SetRoot(fs::path assetsDirectory) { AssetFolders::SetSource(std::move(assetsDirectory)); }
const fs::path& Content::Root() { return AssetFolders::Source(); }
void Content::SetGeneratedRoot(fs::path generatedDirectory) { AssetFolders::SetGenerated(std::move(generatedDirectory)); }
const fs::path& Content::GeneratedRoot() { return AssetFolders::Generated(); }
fs::path Content::ScenePath(const std::string& sceneName) { return Root() / "scenes" / (sceneName + ".json"); }
fs::path Content::TemplatePath(const std::string& templateName) {
    return Root() / "templates" / (templateName + ".json");
}

// Registering a key again replaces its earlier expander.
void Content::RegisterExpander(std::string key, Expander expander) { Expanders()[std::move(key)] = std::move(expander); }

// Parses anew at each call and fills the caller's own document, unlike ReadJsonShared. Messages
// are added to `errors`; earlier ones stay.
bool Content::ReadJson(const fs::path& file, json& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!Storage::ReadText(file, text, error, kMaxFileBytes)) {
        errors.push_back(file.string() + ": cannot be read (" + error + ")");
        return false;
    }
    if (!RecordJson::Parse(text, out, error, kMaxDepth)) {
        errors.push_back(file.string() + ": not valid JSON: " + error);
        return false;
    }
    return true;
}

// The file is read at each call but parsed only when its text differs from the cached one, so an
// edit on disk is picked up by the next load. Callers share the returned document, which is why it
// is const. The table has no lock, so calls must not overlap between threads.
std::shared_ptr<const json> Content::ReadJsonShared(const fs::path& file, std::vector<std::string>& errors) {
    struct Parsed {
        std::string text;
        std::shared_ptr<const json> document;
    };
    static std::unordered_map<std::string, Parsed> parsed;  // by file
    std::string text, error;
    if (!Storage::ReadText(file, text, error, kMaxFileBytes)) {
        errors.push_back(file.string() + ": cannot be read (" + error + ")");
        return nullptr;
    }
    auto found = parsed.find(file.string());
    if (found != parsed.end() && found->second.text == text) return found->second.document;
    auto document = std::make_shared<json>();
    if (!RecordJson::Parse(text, *document, error, kMaxDepth)) {
        // The text has changed and no longer parses, so the older document is dropped from the
        // table. Callers that still hold it keep it alive.
        if (found != parsed.end()) parsed.erase(found);
        errors.push_back(file.string() + ": not valid JSON: " + error);
        return nullptr;
    }
    parsed[file.string()] = {std::move(text), document};
    return document;
}

bool Content::Build(const json& document, const std::string& fileLabel, Scene& scene, std::vector<std::string>& errors) {
    return BuildDocument(document, fileLabel, scene, errors, true, nullptr);
}

namespace {
bool BuildDocument(const json& document, const std::string& fileLabel, Scene& scene, std::vector<std::string>& errors,
                   bool checkRequired, std::vector<fs::path>* templatesRead) {
    FieldReader reader(fileLabel);
    if (!document.is_object()) {
        reader.Error("a scene file must hold an object");
        errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
        return false;
    }
    // A copy, because expanders are given this list to work on and the document itself may be the
    // one shared through ReadJsonShared.
    json entities = document.value("entities", json::array());
    // Expanders run before anything is built, so the entities they add go through the same Builder
    // as the written ones. The JSON object is sorted by key, so sections run in alphabetical order
    // and not in that of the file.
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() == "entities" || it.key() == "comment") continue;
        auto ex = Expanders().find(it.key());
        FieldReader::FieldScope f(reader, it.key());
        if (ex == Expanders().end()) {
            reader.Error("unknown section");
            continue;
        }
        // An expander that throws costs only its own section: the text is reported under the
        // section's key and the rest of the document is still built.
        try {
            ex->second(it.value(), entities, reader);
        } catch (const std::exception& e) {
            reader.Error(e.what());
        }
    }
    Builder builder(scene, reader);
    builder.BuildList(entities, nullptr, "");
    // References wait until all entities exist, so a field can name one that comes later in the
    // file. The required check and the list of templates come after this because resolving "@name"
    // can build and read further templates.
    reader.ResolveReferences();
    if (checkRequired) builder.CheckRequired();
    if (templatesRead) *templatesRead = builder.TemplatesRead();
    errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
    return reader.Errors().empty();
}
}  // namespace

bool Content::CheckScene(const std::string& sceneName, std::vector<std::string>& errors,
                         std::vector<fs::path>& files) {
    const fs::path file = ScenePath(sceneName);
    // Set before the first read, so the caller gets the scene's path even when the file cannot be
    // used. The templates follow in the order they were read, including those reached only through
    // references.
    files.assign(1, file);
    json doc;
    if (!ReadJson(file, doc, errors)) return false;
    Scene scratch(sceneName, -1);
    Scene::ConstructionScope scope(scratch, false);
    std::vector<fs::path> templates;
    bool ok = BuildDocument(doc, file.string(), scratch, errors, true, &templates);
    files.insert(files.end(), templates.begin(), templates.end());
    return ok;
}

// Uses the cached document, so loading an unchanged scene again skips the parsing. False can leave
// a partly built scene behind.
bool Content::LoadSceneFile(const fs::path& file, Scene& scene, std::vector<std::string>& errors) {
    const std::shared_ptr<const json> doc = ReadJsonShared(file, errors);
    if (!doc) return false;
    return Build(*doc, file.string(), scene, errors);
}

bool Content::RegisterBuildList(std::vector<std::string>& errors) {
    json doc;
    fs::path file = Root() / "scenes" / "build.json";
    if (!ReadJson(file, doc, errors)) return false;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        errors.push_back(file.string() + ": expected {\"scenes\": [names...]}");
        return false;
    }
    // Stops at the first name that is not a text; the scenes before it are already registered.
    for (const json& n : doc["scenes"]) {
        if (!n.is_string()) {
            errors.push_back(file.string() + ": scene names must be texts");
            return false;
        }
        std::string name = n.get<std::string>();
        // Nothing is read until the scene is loaded. `name` is captured by value because the loop
        // variable is gone by then, and errors go to the log because the load function returns
        // only success or failure.
        SceneManager::AddScene(name, [name](Scene& scene) {
            std::vector<std::string> errs;
            bool ok = LoadSceneFile(ScenePath(name), scene, errs);
            for (const auto& e : errs) Log::Error(e);
            return ok;
        });
    }
    return true;
}

namespace {

// The .json files under `folder`, in its folders too (not those behind links), in a stable order.
// Every entry that cannot be read (a folder without permission, a link that leads nowhere or in a
// loop) is a problem in `errors`, so that nothing is skipped in silence.
void ListJsonFiles(const fs::path& folder, std::vector<fs::path>& files, std::vector<std::string>& errors) {
    std::error_code ec;
    // A folder that does not exist is not a problem: there is simply nothing to list.
    if (!fs::exists(fs::symlink_status(folder, ec))) return;
    auto cannotRead = [&errors](const fs::path& p, const std::error_code& e) {
        errors.push_back(p.string() + ": cannot be read (" + e.message() + ")");
    };
    std::vector<fs::path> entries;
    fs::directory_iterator it(folder, ec);
    if (ec) return cannotRead(folder, ec);
    // On an error, increment turns the iterator into the end one, so the loop stops. The check
    // after it reports the error, and the entries found so far are still examined.
    for (; it != fs::directory_iterator(); it.increment(ec)) entries.push_back(it->path());
    if (ec) cannotRead(folder, ec);
    // The file system gives entries in no fixed order; sorting keeps the order of reports the same
    // between runs.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        // This status does not follow links, so a link to a folder is never entered and cannot
        // lead back into a loop. The later fs::status does follow them, so a link to a .json file
        // is listed.
        const fs::file_status own = fs::symlink_status(entry, ec);
        if (ec) {
            cannotRead(entry, ec);
            continue;
        }
        if (fs::is_directory(own)) {
            ListJsonFiles(entry, files, errors);
            continue;
        }
        const fs::file_status target = fs::status(entry, ec);
        if (ec) {
            cannotRead(entry, ec);
            continue;
        }
        if (fs::is_regular_file(target) && entry.extension() == ".json") files.push_back(entry);
    }
}

}  // namespace

// Goes on after each problem and returns them all; an empty list means none was found. The two
// folders are walked in full, so scenes missing from build.json are checked as well, and the
// listed names are only tested for existence.
std::vector<std::string> Content::ValidateAll() {
    std::vector<std::string> errors;
    json build;
    std::vector<std::string> listed;
    if (ReadJson(Root() / "scenes" / "build.json", build, errors) && build.contains("scenes"))
        for (const json& n : build["scenes"])
            if (n.is_string()) listed.push_back(n.get<std::string>());
    for (const std::string& name : listed)
        if (std::error_code ec; !fs::exists(fs::status(ScenePath(name), ec)))
            errors.push_back(ScenePath(name).string() +
                             (ec && ec != std::errc::no_such_file_or_directory ? ": cannot be read (" + ec.message() + ")"
                                                                               : ": listed in build.json but missing"));

    // A template may leave a required field to its instances; it is checked where it is used.
    auto check = [&errors](const json& doc, const std::string& label, bool checkRequired) {
        // Each file gets its own scene, dropped before the next one, so equal ids in two files do
        // not meet.
        Scene scratch("validate", -1);
        Scene::ConstructionScope scope(scratch, false);
        BuildDocument(doc, label, scratch, errors, checkRequired, nullptr);
    };
    for (const char* folder : {"scenes", "templates"}) {
        std::vector<fs::path> files;
        ListJsonFiles(Root() / folder, files, errors);
        for (const fs::path& file : files) {
            if (file.filename() == "build.json") continue;
            json doc;
            if (!ReadJson(file, doc, errors)) continue;
            // A template file holds a single entity, so it is wrapped as {"entities": [doc]} to
            // pass through the same path as a scene.
            if (std::string(folder) == "templates")
                check(json{{"entities", json::array({doc})}}, file.string(), false);
            else
                check(doc, file.string(), true);
        }
    }
    return errors;
}

}  // namespace engine
