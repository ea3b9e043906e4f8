#pragma once
// A JSON serialiser for plain records. A record lists its fields once, in their order:
//
//   template <class Self, class V>
//   static void Fields(Self& self, V& v) {
//       v("levelIndex", self.levelIndex);
//       v.List("unitsList", self.unitsList, "bubbleType", &UnitSaveData::bubbleType);  // keyed by a field
//   }
//
// Write gives compact JSON with the keys in that order, enumerations as integers and floats in the
// shortest text that reads back to the same float. Overwrite replaces each field whose key is present,
// a nested record key by key; keys of no field are ignored; a value of the wrong JSON type (or out of
// the field's range) leaves the field as it was and is reported. A list is replaced whole; an entry of
// a keyed list starts from the old list's first entry with the same key, so keys missing from the entry
// keep that entry's values, and an entry without a valid key is left out.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace engine {

class RecordJson {
public:
    // Float numbers stay float, so 0.1f is written as 0.1 and not as 0.10000000149011612.
    using Document = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                          std::uint64_t, float>;

    template <class R>
    static Document ToDocument(const R& record);
    template <class R>
    static std::string Write(const R& record) {
        return ToDocument(record).dump();
    }
    template <class R>
    static void Overwrite(R& record, const nlohmann::json& object, std::vector<std::string>& problems);

    // Parses JSON text, refusing nesting deeper than `maxDepth` before building anything.
    // Returns false with the reason in `error`.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = 64);
};

namespace record_json {

struct Probe {
    template <class M>
    void operator()(const char*, M&) {}
    template <class X, class K>
    void List(const char*, std::vector<X>&, const char*, K X::*) {}
};

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::Fields(std::declval<T&>(), std::declval<Probe&>()))>> : std::true_type {};

template <class T>
struct IsList : std::false_type {};
template <class X>
struct IsList<std::vector<X>> : std::true_type {};

inline std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

template <class M>
RecordJson::Document ToValue(const M& value);

struct Writer {
    RecordJson::Document& out;
    template <class M>
    void operator()(const char* key, const M& value) {
        out[key] = ToValue(value);
    }
    template <class X, class K>
    void List(const char* key, const std::vector<X>& list, const char*, K X::*) {
        out[key] = ToValue(list);
    }
};

template <class M>
RecordJson::Document ToValue(const M& value) {
    using D = RecordJson::Document;
    if constexpr (std::is_same_v<M, bool>) {
        return D(value);
    } else if constexpr (std::is_enum_v<M>) {
        return D(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<M>) {
        return D(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<M, float>) {
        return D(value);
    } else if constexpr (std::is_same_v<M, std::string>) {
        return D(value);
    } else if constexpr (IsList<M>::value) {
        D list = D::array();
        for (const auto& x : value) list.push_back(ToValue(x));
        return list;
    } else {
        static_assert(IsRecord<M>::value, "a record field must be bool, an integer, an enumeration, float, "
                                          "std::string, std::vector or a record with Fields()");
        D object = D::object();
        Writer writer{object};
        M::Fields(value, writer);
        return object;
    }
}

template <class I>
bool ReadInteger(const nlohmann::json& j, I& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (!std::in_range<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (!std::in_range<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    return false;
}

template <class M>
bool ReadValue(const nlohmann::json& j, M& out, const std::string& path, std::vector<std::string>& problems);

struct Reader {
    const nlohmann::json& object;
    const std::string& path;
    std::vector<std::string>& problems;

    template <class M>
    void operator()(const char* key, M& field) {
        auto it = object.find(key);
        if (it != object.end()) ReadValue(*it, field, Join(path, key), problems);
    }

    template <class X, class K>
    void List(const char* key, std::vector<X>& list, const char* keyName, K X::*keyField) {
        auto it = object.find(key);
        if (it == object.end()) return;
        const std::string where = Join(path, key);
        if (!it->is_array()) {
            problems.push_back(where + ": expected a list, found " + JsonTypeName(*it));
            return;
        }
        std::vector<X> result;
        result.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& e = (*it)[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                problems.push_back(at + ": expected an object, found " + JsonTypeName(e) + "; entry left out");
                continue;
            }
            auto k = e.find(keyName);
            K key{};
            std::vector<std::string> keyProblems;
            if (k == e.end() || !ReadValue(*k, key, Join(at, keyName), keyProblems)) {
                problems.push_back(at + ": no valid \"" + keyName + "\"; entry left out");
                continue;
            }
            X entry{};
            for (const X& old : list)
                if (old.*keyField == key) {
                    entry = old;
                    break;
                }
            ReadValue(e, entry, at, problems);
            result.push_back(std::move(entry));
        }
        list = std::move(result);
    }
};

template <class M>
bool ReadValue(const nlohmann::json& j, M& out, const std::string& path, std::vector<std::string>& problems) {
    auto wrong = [&](const std::string& expected) {
        problems.push_back(path + ": expected " + expected + ", found " + JsonTypeName(j) + "; value left as it was");
        return false;
    };
    if constexpr (std::is_same_v<M, bool>) {
        if (!j.is_boolean()) return wrong("true or false");
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<M>) {
        using U = std::underlying_type_t<M>;
        U u{};
        if (!ReadInteger(j, u)) return wrong("a whole number");
        constexpr size_t count = EnumNames<M>::names.size();
        if (count > 0 && (u < 0 || static_cast<size_t>(u) >= count)) {
            problems.push_back(path + ": " + std::to_string(u) + " is not a value of " + ShortTypeName(typeid(M)) +
                              "; value left as it was");
            return false;
        }
        out = static_cast<M>(u);
        return true;
    } else if constexpr (std::is_integral_v<M>) {
        if (!ReadInteger(j, out))
            return wrong("a whole number from " + std::to_string(std::numeric_limits<M>::min()) + " to " +
                         std::to_string(std::numeric_limits<M>::max()));
        return true;
    } else if constexpr (std::is_same_v<M, float>) {
        if (!j.is_number()) return wrong("a number");
        // Numbers from just above the largest float up to half a step beyond it still round to it.
        constexpr double kBeyondFloat = 0x1.ffffffp127;
        double d = j.get<double>();
        if (!(std::fabs(d) < kBeyondFloat)) return wrong("a number within the range of float");
        out = static_cast<float>(d);
        return true;
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!j.is_string()) return wrong("a text");
        out = j.get<std::string>();
        return true;
    } else if constexpr (IsList<M>::value) {
        if (!j.is_array()) return wrong("a list");
        M list(j.size());
        for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], list[i], path + "[" + std::to_string(i) + "]", problems);
        out = std::move(list);
        return true;
    } else {
        static_assert(IsRecord<M>::value, "not a record field type");
        if (!j.is_object()) return wrong("an object");
        Reader reader{j, path, problems};
        M::Fields(out, reader);
        return true;
    }
}

}  // namespace record_json

template <class R>
RecordJson::Document RecordJson::ToDocument(const R& record) {
    return record_json::ToValue(record);
}

template <class R>
void RecordJson::Overwrite(R& record, const nlohmann::json& object, std::vector<std::string>& problems) {
    record_json::ReadValue(object, record, std::string(), problems);
}

}  // namespace engine
