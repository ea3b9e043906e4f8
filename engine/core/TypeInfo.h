#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Entity;
class FieldReader;
class CloneMap;

// One editor-set field of a component or record: how to read it from content and how to copy it
// onto a clone (references into the cloned hierarchy are redirected to the copies).
// A required field is one the object cannot work without (a template, a sprite, a target): content that
// leaves it unset, empty or null is an error.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const nlohmann::json& value, FieldReader& reader)> read;
    std::function<void(void* destination, const void* source, const CloneMap& map)> copy;
    std::function<bool(const void* object)> hasValue;  // false for a null reference or an empty text or list
    bool required = false;
};

// A method that content (button presses) and delayed calls reach by its name.
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

// What the engine knows of a component class or a plain record: its name, fields and by-name methods.
class TypeInfo {
public:
    std::string name;
    std::type_index type{typeid(void)};
    const TypeInfo* base = nullptr;
    std::function<Component&(Entity&)> create;  // components only
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<const TypeInfo*> needs;  // components that must sit on the same entity

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool IsA(const TypeInfo& other) const;
    // Reads every key of `values` but "type" (and `skip`, when given) into the object's fields.
    void ReadFields(void* object, const nlohmann::json& values, FieldReader& reader,
                    const char* skip = nullptr) const;
    void CopyFields(void* destination, const void* source, const CloneMap& map) const;
    // Reports every required field without a value and every needed component the entity lacks.
    void CheckRequired(const Component& component, FieldReader& reader) const;
    // For records, which content always writes whole: reports required fields missing from `values`.
    void CheckRequiredKeys(const nlohmann::json& values, FieldReader& reader) const;
};

// Every registered component type, by name and by C++ type.
class TypeRegistry {
public:
    static TypeRegistry& Get();
    TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

private:
    // Hashes a name as text, so a lookup by string_view makes no string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// The one type info of a plain record type S that lists its fields with `static void Describe(TypeBuilder<S>&)`.
template <class S>
const TypeInfo& RecordType();

}  // namespace engine
