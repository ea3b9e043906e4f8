/*
 * Turns JSON values into typed fields and gathers readable errors instead of stopping at the first
 * one. The readers check a value's kind and range before storing it, and report through a
 * FieldReader that tracks the current file, entity and field. Entity ids cannot be looked up while
 * content is still being read, so they are queued with their place and resolved afterwards in one
 * pass.
 */
#include "engine/core/Fields.h"

#include <cxxabi.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

FieldReader::FieldReader(std::string f) : file(std::move(f)) {}

// Builds, for example, "level.json: entity 'Door': field 'keys[2]': expected a text, found null";
// an empty entity or field is left out.
void FieldReader::Error(const std::string& message) {
    std::string where = file.empty() ? std::string("content") : file;
    if (!entity.empty()) where += ": entity '" + entity + "'";
    if (!field.empty()) where += ": field '" + field + "'";
    errors.push_back(where + ": " + message);
}

// Compares with the last text only, so A, A, B, A is stored as A, B, A. The returned index stays
// good because the lists only grow until ResolveReferences clears them.
std::size_t FieldReader::Keep(std::vector<std::string>& texts, const std::string& text) {
    if (texts.empty() || texts.back() != text) texts.push_back(text);
    return texts.size() - 1;
}

void FieldReader::Reference(std::string id, std::function<void(Entity&)> apply) {
    // Must be taken before the append: "target" followed by "keys[0]" gives start 0 with length 6,
    // then start 6 with length 7.
    const std::size_t fieldStart = pendingFields.size();
    pendingFields += field;
    pending.push_back({std::move(id), Keep(pendingScopes, scope), Keep(pendingFiles, file),
                       Keep(pendingEntities, entity), fieldStart, field.size(), std::move(apply)});
}

void FieldReader::ResolveReferences() {
    // Resolving may load templates, which queue references of their own.
    while (!pending.empty()) {
        std::vector<Pending> work;
        // The batch is moved out because a lookup or an apply may queue more, which would disturb
        // a loop over pending itself. The outer loop repeats until nothing new was queued.
        work.swap(pending);
        for (Pending& p : work) {
            Entity* e = nullptr;
            // Scope and id are joined as they are, so the scope must bring its own separator:
            // "door1/" and "hinge" are looked up as "door1/hinge", then as "hinge".
            if (resolver && !pendingScopes[p.scope].empty()) {
                lookup.assign(pendingScopes[p.scope]);
                lookup += p.id;
                e = resolver(lookup);
            }
            if (!e && resolver) e = resolver(p.id);
            // Taken only after the resolver has run, since references queued by it may reallocate
            // pendingFields. For the same reason the view is copied into field before apply is
            // called.
            const std::string_view pendingField(pendingFields.data() + p.fieldStart, p.fieldLength);
            if (!e) {
                // Error() would name the reader's present place, so the message is put together
                // from the stored texts. The apply function is not called for an unknown id.
                errors.push_back(pendingFiles[p.file] + ": entity '" + pendingEntities[p.entity] + "': field '" +
                                 std::string(pendingField) + "': no entity with id '" + p.id + "'");
                continue;
            }
            // The reference's own file, entity and field while it is applied; the texts trade places.
            file.swap(pendingFiles[p.file]);
            entity.swap(pendingEntities[p.entity]);
            field.swap(outerField);
            field.assign(pendingField);
            p.apply(*e);
            // Indexed again rather than through a saved reference, as apply may have grown these
            // lists.
            file.swap(pendingFiles[p.file]);
            entity.swap(pendingEntities[p.entity]);
            field.swap(outerField);
        }
    }
    // Safe to drop only now: every queued reference points into these texts by index.
    pendingScopes.clear();
    pendingFiles.clear();
    pendingEntities.clear();
    pendingFields.clear();
}

// The field's name is added in place and cut off again: scopes nest, so the field is the outer one's again
// when a scope ends.
FieldReader::FieldScope::FieldScope(FieldReader& r, const std::string& name) : reader(r), outerLength(r.field.size()) {
    // Reading "count" inside "loot" makes "loot.count"; the destructor cuts it back to 4
    // characters. Scopes must therefore end in the reverse of the order they began.
    if (outerLength > 0) reader.field += '.';
    reader.field += name;
}
FieldReader::FieldScope::~FieldScope() { reader.field.resize(outerLength); }

// The entity's label and the outer one trade places, and trade back when the scope ends.
FieldReader::EntityScope::EntityScope(FieldReader& r, std::string name) : reader(r), saved(std::move(name)) {
    reader.entity.swap(saved);
}
FieldReader::EntityScope::~EntityScope() { reader.entity.swap(saved); }

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts null. The name was copied above.
    std::free(demangled);
    // Drop the namespaces (and enclosing classes) of the type and of its template arguments alike.
    static const std::string kAnonymous = "(anonymous namespace)";
    std::string shortName;
    // Where the current word begins in shortName; meeting "::" cuts back to it.
    // "engine::Grid<game::Item>" drops "engine", keeps "Grid<", drops "game" and ends as
    // "Grid<Item>".
    size_t wordStart = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            shortName.resize(wordStart);
            if (shortName.ends_with(kAnonymous)) shortName.resize(shortName.size() - kAnonymous.size());
            ++i;
            continue;
        }
        const char c = name[i];
        shortName += c;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            wordStart = shortName.size();
    }
    return shortName;
}

std::string JsonTypeName(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a boolean";
    // Asked before is_number, which is also true of whole numbers.
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a text";
    if (value.is_array()) return "a list";
    return "an object";
}

bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    // Numbers up to half a step beyond the largest float still round to it.
    const double kBeyondFloat = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    const double v = j.get<double>();
    // The limit lies halfway between the largest float, 2^128 - 2^104, and 2^128. That exact
    // midpoint would round to infinity, hence the strict comparison; the negated form also refuses
    // NaN.
    if (!(std::fabs(v) < kBeyondFloat)) return false;
    out = static_cast<float>(v);
    return true;
}

template <class I>
bool JsonFits(const nlohmann::json& j) {
    // Unsigned values go first because is_number_integer is true of them too: 18446744073709551615
    // read as a signed 64-bit number would become -1 and seem to fit an int.
    if (j.is_number_unsigned()) return std::in_range<I>(j.get<std::uint64_t>());
    return j.is_number_integer() && std::in_range<I>(j.get<std::int64_t>());
}

template <class I>
void ReadWholeNumber(const nlohmann::json& j, I& out, FieldReader& r) {
    // A number written 3.0 is parsed as floating point and is refused here.
    if (!j.is_number_integer()) return r.Error("expected a whole number, found " + JsonTypeName(j));
    if (!JsonFits<I>(j)) return r.Error("the number " + j.dump() + " is out of range");
    out = j.get<I>();
}

template <class F>
void ReadNumber(const nlohmann::json& j, F& out, FieldReader& r) {
    if (!j.is_number()) return r.Error("expected a number, found " + JsonTypeName(j));
    if constexpr (std::is_same_v<F, float>) {
        float v = 0.0f;
        if (!JsonToFloat(j, v)) return r.Error("the number " + j.dump() + " is beyond the float range");
        out = v;
    } else {
        out = j.get<F>();
    }
}

// The templates' bodies are visible only in this file, so a type not listed below fails at link
// time. The built-in types are listed rather than aliases such as std::int64_t, which stands for
// different ones on different platforms.
#define ENGINE_WHOLE_NUMBER_READER(I)                   \
    template bool JsonFits<I>(const nlohmann::json& j); \
    template void ReadWholeNumber<I>(const nlohmann::json& j, I& out, FieldReader& r);
ENGINE_WHOLE_NUMBER_READER(signed char)
ENGINE_WHOLE_NUMBER_READER(unsigned char)
ENGINE_WHOLE_NUMBER_READER(short)
ENGINE_WHOLE_NUMBER_READER(unsigned short)
ENGINE_WHOLE_NUMBER_READER(int)
ENGINE_WHOLE_NUMBER_READER(unsigned)
ENGINE_WHOLE_NUMBER_READER(long)
ENGINE_WHOLE_NUMBER_READER(unsigned long)
ENGINE_WHOLE_NUMBER_READER(long long)
ENGINE_WHOLE_NUMBER_READER(unsigned long long)
#undef ENGINE_WHOLE_NUMBER_READER
template void ReadNumber<float>(const nlohmann::json& j, float& out, FieldReader& r);
template void ReadNumber<double>(const nlohmann::json& j, double& out, FieldReader& r);
template void ReadNumber<long double>(const nlohmann::json& j, long double& out, FieldReader& r);

void FieldTraits<bool>::Read(const nlohmann::json& j, bool& out, FieldReader& r) {
    if (!j.is_boolean()) return r.Error("expected true or false, found " + JsonTypeName(j));
    out = j.get<bool>();
}

void FieldTraits<std::string>::Read(const nlohmann::json& j, std::string& out, FieldReader& r) {
    if (!j.is_string()) return r.Error("expected a text, found " + JsonTypeName(j));
    out = j.get<std::string>();
}

bool ReadEnumValue(const nlohmann::json& j, std::span<const char* const> names, const std::type_info& type, int& value,
                   FieldReader& r) {
    if (j.is_number_integer()) {
        // The fit is tested before get<int>, which could otherwise wrap a large number into the
        // valid range. With three names 0 to 2 pass; without names any int does.
        const bool fits = JsonFits<int>(j) && (names.empty() || (j.get<int>() >= 0 &&
                                                                 j.get<int>() < static_cast<int>(names.size())));
        if (!fits) {
            r.Error("no value " + j.dump() + " of " + ShortTypeName(type));
            return false;
        }
        value = j.get<int>();
        return true;
    }
    if (j.is_string()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (j.get<std::string>() == names[i]) {
                value = static_cast<int>(i);
                return true;
            }
        r.Error("unknown value \"" + j.get<std::string>() + "\" of " + ShortTypeName(type));
        return false;
    }
    r.Error("expected a value of " + ShortTypeName(type) + ", found " + JsonTypeName(j));
    return false;
}

void ReadList(const nlohmann::json& j, void* list, void (*resize)(void* list, std::size_t count),
              void (*readItem)(void* list, std::size_t index, const nlohmann::json& item, FieldReader& r),
              FieldReader& r) {
    if (!j.is_array()) return r.Error("expected a list, found " + JsonTypeName(j));
    // The list gets its full size before any item is read. Items that are references queue the
    // address of their element, so the list must not be resized again until ResolveReferences has
    // run.
    resize(list, j.size());
    // Each item's path is rebuilt from this copy, giving "waves[0]", then "waves[1]". An item that
    // fails reports its error and the remaining ones are still read.
    const std::string base = r.field;
    for (size_t i = 0; i < j.size(); ++i) {
        r.field.assign(base);  // in place, in the room the field already has
        r.field += '[';
        r.field += std::to_string(i);
        r.field += ']';
        readItem(list, i, j[i], r);
    }
    r.field = base;
}

bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, FieldReader& r) {
    // -1 stands for anything but a list and falls below the minimum the callers ask for.
    int n = j.is_array() ? static_cast<int>(j.size()) : -1;
    if (n < minCount || n > maxCount) {
        r.Error("expected a list of " + std::to_string(minCount) +
                (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, found " + JsonTypeName(j));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        // Numbers before a bad one have already been stored, so a caller that needs all or nothing
        // reads into a temporary, as the vec4 reader does.
        if (!JsonToFloat(j[static_cast<size_t>(i)], out[i])) {
            r.Error("expected numbers in the float range in the list");
            return false;
        }
    }
    return true;
}

namespace {
// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldTraits<glm::vec4>::Read(const nlohmann::json& j, glm::vec4& out, FieldReader& r) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Alpha starts at 255, so a colour of six digits is opaque: "#ff8000" gives about (1, 0.5,
        // 0, 1).
        unsigned v[4] = {0, 0, 0, 255};
        int n = 0;
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
            n = static_cast<int>((s.size() - 1) / 2);
            for (int i = 0; i < n; ++i) {
                const char* pair = s.c_str() + 1 + 2 * i;
                const int high = HexDigit(pair[0]), low = HexDigit(pair[1]);
                // When neither way of reading the pair works, setting n to 0 both ends the loop
                // and marks the text as refused.
                if (high >= 0 && low >= 0)
                    v[i] = static_cast<unsigned>(high * 16 + low);  // what the scan reads of two hex digits
                else if (std::sscanf(pair, "%2x", &v[i]) != 1)
                    n = 0;
            }
        }
        if (n == 0) return r.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
        out = glm::vec4(v[0], v[1], v[2], v[3]) / 255.0f;
        return;
    }
    // Starting from ones gives a list of three numbers an alpha of 1.
    glm::vec4 c(1.0f);
    if (ReadFloats(j, &c.x, 3, 4, r)) out = c;
}

void FieldTraits<glm::quat>::Read(const nlohmann::json& j, glm::quat& out, FieldReader& r) {
    float degrees = 0.0f;
    if (!JsonToFloat(j, degrees)) return r.Error("expected an angle in degrees, found " + JsonTypeName(j));
    out = Node::AngleZ(degrees);
}

// The apply function is kept until ResolveReferences, so whatever it captures must still exist, at
// the same address, by then. Null queues nothing and leaves the value the caller set beforehand.
void ReadEntityReference(const nlohmann::json& j, FieldReader& r, std::function<void(Entity&)> apply) {
    if (j.is_null()) return;
    if (!j.is_string()) return r.Error("expected an entity id, found " + JsonTypeName(j));
    r.Reference(j.get<std::string>(), std::move(apply));
}

}  // namespace engine
