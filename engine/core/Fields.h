#pragma once
// Editor-set fields: each component or record class lists them once, in a static Describe(TypeBuilder<T>&).
// That one list serves the content loader, the --validate check, error messages and entity cloning.
// The typed readers are compiled once, in Fields.cpp: this header names JSON values but does not
// include the JSON library, so a change there rebuilds the few files that read JSON themselves.
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Reads field values from content and collects errors that name the file, the entity and the field.
// References (entity ids) are resolved after the whole file is read.
class FieldReader {
public:
    using Resolver = std::function<Entity*(const std::string& id)>;

    explicit FieldReader(std::string file = {});
    void SetResolver(Resolver r) { resolver = std::move(r); }

    void Error(const std::string& message);
    const std::vector<std::string>& Errors() const { return errors; }
    std::vector<std::string>& MutableErrors() { return errors; }

    // Queues the lookup of an entity id; `apply` receives the entity (never null) once ids are known.
    // While `apply` runs, `file`, `entity` and `field` are again those of the queued reference.
    void Reference(std::string id, std::function<void(Entity&)> apply);
    // Runs the queued lookups; unknown ids are errors.
    void ResolveReferences();

    std::string file;
    std::string entity;
    std::string field;
    std::string scope;  // ids are looked up as scope + id first (inside a template instance), then as given

    class FieldScope {
    public:
        FieldScope(FieldReader& r, const std::string& name);
        ~FieldScope();

    private:
        FieldReader& reader;
        std::size_t outerLength;
    };
    class EntityScope {
    public:
        EntityScope(FieldReader& r, std::string name);
        ~EntityScope();

    private:
        FieldReader& reader;
        std::string saved;
    };

private:
    // A queued reference keeps where it was read as indexes: its scope, file and entity into lists of
    // those texts (each kept once while it repeats, as it does for the fields of one entity), its field
    // as a stretch of one text of them all.
    struct Pending {
        std::string id;
        std::size_t scope, file, entity, fieldStart, fieldLength;
        std::function<void(Entity&)> apply;
    };
    static std::size_t Keep(std::vector<std::string>& texts, const std::string& text);
    Resolver resolver;
    std::vector<std::string> errors;
    std::vector<Pending> pending;
    std::vector<std::string> pendingScopes, pendingFiles, pendingEntities;
    std::string pendingFields;
    std::string lookup, outerField;  // room reused while resolving
};

// Maps the entities and components of a cloned hierarchy onto their copies: pairs added while the
// copies are made, sorted once (Seal) before the first Map.
class CloneMap {
public:
    void Add(const Entity* original, Entity* copy) { entities.emplace_back(original, copy); }
    void Add(const Component* original, Component* copy) { components.emplace_back(original, copy); }
    void Seal() {
        SortByOriginal(entities);
        SortByOriginal(components);
    }

    Entity* Map(Entity* e) const {
        if (!e) return nullptr;
        Entity* copy = Find(entities, static_cast<const Entity*>(e));
        return copy ? copy : e;
    }
    template <class T>
    T* Map(T* c) const {
        if (!c) return nullptr;
        Component* copy = Find(components, static_cast<const Component*>(c));
        return copy ? static_cast<T*>(copy) : c;
    }

private:
    template <class K, class V>
    static void SortByOriginal(std::vector<std::pair<const K*, V*>>& pairs) {
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    }
    template <class K, class V>
    static V* Find(const std::vector<std::pair<const K*, V*>>& pairs, const K* key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const std::pair<const K*, V*>& p, const K* k) { return std::less<>()(p.first, k); });
        return it != pairs.end() && it->first == key ? it->second : nullptr;
    }

    std::vector<std::pair<const Entity*, Entity*>> entities;
    std::vector<std::pair<const Component*, Component*>> components;
};

// Names for enumerations, so content may write "Dagger" as well as 1. Specialise with
// `static constexpr std::array<const char*, N> names{...}` in the order of the values from 0.
template <class E>
struct EnumNames {
    static constexpr std::array<const char*, 0> names{};
};

std::string ShortTypeName(const std::type_info& type);
std::string JsonTypeName(const nlohmann::json& value);
// A JSON number as a float: false for anything else and for a number beyond the float range.
bool JsonToFloat(const nlohmann::json& j, float& out);
// Whether a JSON whole number fits in I (any integral type but bool).
template <class I>
bool JsonFits(const nlohmann::json& j);

// The readers behind the field traits below, compiled once in Fields.cpp for every integral and
// floating point type. Each reports a wrong kind of value or one out of range and leaves `out` as it was.
template <class I>
void ReadWholeNumber(const nlohmann::json& j, I& out, FieldReader& r);
template <class F>
void ReadNumber(const nlohmann::json& j, F& out, FieldReader& r);
// A value of an enumeration: its number or one of its names (any number when it has no names).
bool ReadEnumValue(const nlohmann::json& j, std::span<const char* const> names, const std::type_info& type, int& value,
                   FieldReader& r);
// A list: `resize` empties the list and gives it `count` items, `readItem` reads item `index`; errors name the
// item as field[index].
void ReadList(const nlohmann::json& j, void* list, void (*resize)(void* list, std::size_t count),
              void (*readItem)(void* list, std::size_t index, const nlohmann::json& item, FieldReader& r),
              FieldReader& r);

template <class T>
class TypeBuilder;
template <class T>
const TypeInfo& ComponentType();

template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::Describe(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

// How one C++ type is read from JSON and copied onto a clone. Specialise for new field types.
template <class M, class Enable = void>
struct FieldTraits {
    static_assert(HasDescribe<M>::value, "no FieldTraits for this field type; add a specialisation or Describe()");
    static void Read(const nlohmann::json& j, M& out, FieldReader& r) {
        RecordType<M>().ReadFields(&out, j, r);
        RecordType<M>().CheckRequiredKeys(j, r);
    }
    static void Copy(M& dst, const M& src, const CloneMap& map) { RecordType<M>().CopyFields(&dst, &src, map); }
};

template <>
struct FieldTraits<bool> {
    static void Read(const nlohmann::json& j, bool& out, FieldReader& r);
    static void Copy(bool& d, const bool& s, const CloneMap&) { d = s; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const nlohmann::json& j, I& out, FieldReader& r) { ReadWholeNumber(j, out, r); }
    static void Copy(I& d, const I& s, const CloneMap&) { d = s; }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const nlohmann::json& j, F& out, FieldReader& r) { ReadNumber(j, out, r); }
    static void Copy(F& d, const F& s, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldReader& r);
    static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& out, FieldReader& r) {
        int value = 0;
        if (ReadEnumValue(j, EnumNames<E>::names, typeid(E), value, r)) out = static_cast<E>(value);
    }
    static void Copy(E& d, const E& s, const CloneMap&) { d = s; }
};

bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, FieldReader& r);

template <>
struct FieldTraits<glm::vec2> {
    static void Read(const nlohmann::json& j, glm::vec2& out, FieldReader& r) { ReadFloats(j, &out.x, 2, 2, r); }
    static void Copy(glm::vec2& d, const glm::vec2& s, const CloneMap&) { d = s; }
};
template <>
struct FieldTraits<glm::vec3> {
    static void Read(const nlohmann::json& j, glm::vec3& out, FieldReader& r) {
        glm::vec3 v(0.0f);
        if (ReadFloats(j, &v.x, 2, 3, r)) out = v;
    }
    static void Copy(glm::vec3& d, const glm::vec3& s, const CloneMap&) { d = s; }
};
// Colours: [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<glm::vec4> {
    static void Read(const nlohmann::json& j, glm::vec4& out, FieldReader& r);
    static void Copy(glm::vec4& d, const glm::vec4& s, const CloneMap&) { d = s; }
};
// Rotations: an angle about z in degrees.
template <>
struct FieldTraits<glm::quat> {
    static void Read(const nlohmann::json& j, glm::quat& out, FieldReader& r);
    static void Copy(glm::quat& d, const glm::quat& s, const CloneMap&) { d = s; }
};

void ReadEntityReference(const nlohmann::json& j, FieldReader& r, std::function<void(Entity&)> apply);

template <>
struct FieldTraits<Entity*> {
    static void Read(const nlohmann::json& j, Entity*& out, FieldReader& r) {
        out = nullptr;
        ReadEntityReference(j, r, [&out](Entity& e) { out = &e; });
    }
    static void Copy(Entity*& d, Entity* const& s, const CloneMap& map) { d = map.Map(s); }
};
template <>
struct FieldTraits<Node*> {
    static void Read(const nlohmann::json& j, Node*& out, FieldReader& r) {
        out = nullptr;
        ReadEntityReference(j, r, [&out](Entity& e) { out = &e.GetNode(); });
    }
    static void Copy(Node*& d, Node* const& s, const CloneMap& map) {
        d = s ? &map.Map(&s->GetEntity())->GetNode() : nullptr;
    }
};
// A component reference names its entity; the first component of the field's type on it is taken.
template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const nlohmann::json& j, C*& out, FieldReader& r) {
        out = nullptr;
        ReadEntityReference(j, r, [&out, &r](Entity& e) {
            out = e.GetComponent<C>();
            if (!out)
                r.MutableErrors().push_back(r.file + ": entity '" + r.entity + "': field '" + r.field + "': entity '" +
                                            e.name + "' has no " + ShortTypeName(typeid(C)));
        });
    }
    static void Copy(C*& d, C* const& s, const CloneMap& map) { d = map.Map(s); }
};

template <class X>
struct FieldTraits<std::vector<X>> {
    static void Read(const nlohmann::json& j, std::vector<X>& out, FieldReader& r) {
        ReadList(
            j, &out,
            [](void* list, std::size_t count) {
                auto& items = *static_cast<std::vector<X>*>(list);
                items.clear();
                items.resize(count);
            },
            [](void* list, std::size_t index, const nlohmann::json& item, FieldReader& reader) {
                FieldTraits<X>::Read(item, (*static_cast<std::vector<X>*>(list))[index], reader);
            },
            r);
    }
    static void Copy(std::vector<X>& d, const std::vector<X>& s, const CloneMap& map) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<X>::Copy(d[i], s[i], map);
    }
};

// Whether a field holds something: a reference that is not null, a text or list that is not empty.
template <class M>
bool FieldHasValue(const M& value) {
    if constexpr (std::is_pointer_v<M>)
        return value != nullptr;
    else if constexpr (requires { value.empty(); })
        return !value.empty();
    else
        return true;
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& i) : info(i) {}

    // Objects reach the field functions as void*: a Component* for components, the record itself otherwise.
    static T* Cast(void* p) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(p));
        else
            return static_cast<T*>(p);
    }
    static const T* Cast(const void* p) { return Cast(const_cast<void*>(p)); }

    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info.fields.push_back(FieldInfo{
            std::move(name),
            [member](void* obj, const nlohmann::json& j, FieldReader& r) {
                FieldTraits<M>::Read(j, static_cast<C*>(Cast(obj))->*member, r);
            },
            [member](void* dst, const void* src, const CloneMap& map) {
                FieldTraits<M>::Copy(static_cast<C*>(Cast(dst))->*member,
                                     static_cast<const C*>(Cast(src))->*member, map);
            },
            [member](const void* obj) { return FieldHasValue(static_cast<const C*>(Cast(obj))->*member); }});
        return *this;
    }

    // Marks the field just listed as one the object cannot work without.
    TypeBuilder& Required() {
        info.fields.back().required = true;
        return *this;
    }

    // A component that must sit on the same entity (a collider for a contact handler).
    template <class C>
    TypeBuilder& Needs() {
        info.needs.push_back(&ComponentType<C>());
        return *this;
    }

    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        info.methods.push_back(
            MethodInfo{std::move(name), [method](Component& c) { (static_cast<C&>(static_cast<T&>(c)).*method)(); }});
        return *this;
    }

    template <class B>
    TypeBuilder& Base();

    TypeInfo& Info() { return info; }

private:
    TypeInfo& info;
};

template <class T>
const TypeInfo& ComponentType() {
    static TypeInfo* info = [] {
        auto ti = std::make_unique<TypeInfo>();
        ti->name = ShortTypeName(typeid(T));
        ti->type = std::type_index(typeid(T));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            ti->create = [](Entity& e) -> Component& { return e.AddComponent<T>(); };
        TypeInfo& ref = TypeRegistry::Get().Add(std::move(ti));
        if constexpr (HasDescribe<T>::value) {
            TypeBuilder<T> builder(ref);
            T::Describe(builder);
        }
        return &ref;
    }();
    return *info;
}

template <class S>
const TypeInfo& RecordType() {
    static TypeInfo* info = [] {
        static TypeInfo ti;
        ti.name = ShortTypeName(typeid(S));
        ti.type = std::type_index(typeid(S));
        TypeBuilder<S> builder(ti);
        S::Describe(builder);
        return &ti;
    }();
    return *info;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    info.base = &ComponentType<B>();
    return *this;
}

}  // namespace engine

// Put once in a component's .cpp: makes the type known to content by its class name.
#define ENGINE_REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const ::engine::TypeInfo& engine_registered_##T = ::engine::ComponentType<T>();
