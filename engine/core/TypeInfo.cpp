/*
 * Matches content keys to the fields of components and records, copies fields onto clones and
 * reports what required data is missing. Walks start at the type itself and follow base, so
 * inherited fields, methods and needs count as its own. The registry owns the infos it is given
 * and finds them by name or by C++ type.
 */
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"

namespace engine {

// The walk stops at the first match, so a derived field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Infos are compared by address, so this works only while a type has a single info.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeInfo::ReadFields(void* object, const nlohmann::json& values, FieldReader& reader,
                          const char* skip) const {
    if (!values.is_object()) {
        reader.Error("expected an object of fields for " + name);
        return;
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == "type" || (skip && it.key() == skip)) continue;
        const FieldInfo* field = FindField(it.key());
        FieldReader::FieldScope scope(reader, it.key());
        // An unknown key is reported and skipped, so one pass can report several bad keys.
        if (!field) {
            reader.Error("unknown field of " + name);
            continue;
        }
        field->read(object, it.value(), reader);
    }
}

void TypeInfo::CopyFields(void* destination, const void* source, const CloneMap& map) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields) f.copy(destination, source, map);
}

void TypeInfo::CheckRequired(const Component& component, FieldReader& reader) const {
    FieldReader::FieldScope scope(reader, name);
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            // hasValue is called only for required fields; the others may leave it empty.
            if (!f.required || f.hasValue(&component)) continue;
            FieldReader::FieldScope fieldScope(reader, f.name);
            reader.Error("required, but not set");
        }
        for (const TypeInfo* needed : t->needs) {
            bool found = false;
            // A component derived from the needed type also meets the need.
            for (const auto& c : component.GetEntity().Components()) found = found || c->Type().IsA(*needed);
            if (!found) reader.Error("needs a " + needed->name + " on the same entity");
        }
    }
}

void TypeInfo::CheckRequiredKeys(const nlohmann::json& values, FieldReader& reader) const {
    if (!values.is_object()) return;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields) {
            if (!f.required) continue;
            auto it = values.find(f.name);
            // An explicit null counts as missing, while an empty text passes this check.
            if (it != values.end() && !it->is_null()) continue;
            FieldReader::FieldScope fieldScope(reader, f.name);
            reader.Error("required, but not set");
        }
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

// The name and type must be filled in before this call, as they become the keys. The maps'
// pointers survive growth of the vector because the infos themselves stay put on the heap.
TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    byName[ref.name] = &ref;
    byType[ref.type] = &ref;
    types.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& t : types) all.push_back(t.get());
    return all;
}

}  // namespace engine
