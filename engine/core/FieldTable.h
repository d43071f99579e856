#pragma once
// One mechanism for every serialised field: each component (and each plain
// struct with a Fields() list) is described once by a table of
// (name, offset, ops). Loading from JSON, saving to JSON and cloning with
// reference remapping all walk the same table.
//
// Supported field types: bool, integers, floats, enums, std::string, the
// math types, std::vector / std::array of supported types, Ref<T> to scene
// objects, asset handles (Asset<T>), and structs that have their own
// `template <class V> void Fields(V& v)`. A new kind of field adds a
// FieldTraits specialisation next to its type.
//
// A field that is no longer read stays listed as `v.Retired("name")`: stored
// files that still carry it load, the value is dropped, and the first file
// that sets it is reported once per type, so nobody mistakes it for a
// setting that works.
//
// Reading never trusts the data: a value of the wrong type (or a number out
// of its field's range) is reported as "source: path.to.field: expected X,
// got Y", counted in LoadContext::errors and skipped, so the field keeps the
// value it had. Only the forward declaration of the JSON library is needed
// here; the few operations the traits use on a value live in the json
// namespace below and are defined on the .cpp side.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldRange.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace zk {

class Object;
class GameObject;
using Json = nlohmann::json;

enum class JsonKind : uint8_t { Null, Bool, Number, String, Array, Object };

namespace json {
/// Deepest nesting of arrays and objects a document may have; deeper text is
/// refused before it is parsed (the JSON library copies and prints values
/// recursively).
inline constexpr int kMaxDepth = 256;

JsonKind Kind(const Json& j);
/// Elements of an array or members of an object; 0 for anything else.
size_t Size(const Json& j);
/// The i-th element of an array; i < Size(array).
const Json& At(const Json& array, size_t i);
/// The member `key` of an object; null when absent or `object` is no object.
const Json* Find(const Json& object, std::string_view key);
/// The text of a string value; `j` must be a string.
const std::string& String(const Json& j);
/// The value of a number (or of a bool as 0 / 1); 0 for anything else.
double Number(const Json& j);
void SetNull(Json& j);
void SetArray(Json& j);
void SetObject(Json& j);
/// Appends a null element (making `array` an array first) and returns it.
Json& Append(Json& array);
/// The member `key` of `object` (made an object first), created as null.
Json& Member(Json& object, std::string_view key);
/// A short description of a value for messages: `"text"`, `5`, `an array`.
std::string Describe(const Json& j);
/// Parses text into `out`; false with `error` set when the text is no JSON
/// or nests deeper than kMaxDepth.
bool Parse(std::string_view text, Json& out, std::string& error);
/// The deepest nesting of arrays and objects in JSON text (strings skipped),
/// found without parsing.
int NestingDepth(std::string_view text);
}  // namespace json

/// State of one save: ids of the objects inside the tree being written.
struct SaveContext {
    std::unordered_map<const Object*, int> ids;  // GameObject -> id
};

/// State of one load: objects by id, references to resolve once the whole
/// tree exists, and where in the document the reader is, for messages.
struct LoadContext {
    using Resolver = void (*)(void* field, GameObject* target, int index);
    struct Pending {
        void* field;
        const Json* value;  // inside the document being loaded
        Resolver resolve;
        std::string path;
    };
    GameObject* root = nullptr;
    std::unordered_map<int, GameObject*> byId;
    std::vector<Pending> pending;
    std::string source;  // file or prefab name, for messages
    int errors = 0;      // values reported and skipped during this load

    /// The path of the value being read, e.g. "objects[0].components[2].mass".
    const std::string& path() const { return path_; }
    void Enter(std::string_view key);
    void Enter(size_t index);
    void Leave();
    /// Logs "source: path: expected <expected>, got <value>" and counts it.
    void Mismatch(std::string_view expected, const Json& got);
    /// Logs "source: path: <message>" and counts it.
    void Error(std::string_view message);
    /// True when `in` is of `kind`; otherwise reports the mismatch.
    bool Expect(const Json& in, JsonKind kind);

private:
    std::string path_;
    std::vector<size_t> marks_;
};

/// Enters a key or an index of the load path for the scope's lifetime.
class LoadPathScope {
public:
    LoadPathScope(LoadContext& ctx, std::string_view key) : ctx_(ctx) { ctx.Enter(key); }
    LoadPathScope(LoadContext& ctx, size_t index) : ctx_(ctx) { ctx.Enter(index); }
    ~LoadPathScope() { ctx_.Leave(); }
    LoadPathScope(const LoadPathScope&) = delete;
    LoadPathScope& operator=(const LoadPathScope&) = delete;

private:
    LoadContext& ctx_;
};

/// Original -> copy, for every GameObject, Transform and Component of a cloned tree.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
};

template <class T, class Enable = void>
struct FieldTraits;  // Save(const T&, Json&, SaveContext&), Load(T&, const Json&, LoadContext&),
                     // Copy(T& dst, const T& src, const CloneContext&)

struct FieldOps {
    void (*save)(const void* field, Json& out, SaveContext& ctx);
    void (*load)(void* field, const Json& in, LoadContext& ctx);
    void (*copy)(void* dst, const void* src, const CloneContext& ctx);
};

template <class T>
const FieldOps& FieldOpsFor() {
    static const FieldOps ops{[](const void* f, Json& out, SaveContext& ctx) {
                                  FieldTraits<T>::Save(*static_cast<const T*>(f), out, ctx);
                              },
                              [](void* f, const Json& in, LoadContext& ctx) {
                                  FieldTraits<T>::Load(*static_cast<T*>(f), in, ctx);
                              },
                              [](void* d, const void* s, const CloneContext& ctx) {
                                  FieldTraits<T>::Copy(*static_cast<T*>(d),
                                                       *static_cast<const T*>(s), ctx);
                              }};
    return ops;
}

struct FieldInfo {
    const char* name;
    std::ptrdiff_t offset;  // bytes from the described object's base
    const FieldOps* ops;
    FieldRange range;  // checked before a number is loaded
};

class FieldTable {
public:
    /// Collects the fields that fieldsOf(visitor) lists, as offsets from base.
    template <class Fn>
    static FieldTable Collect(const void* base, Fn&& fieldsOf) {
        FieldTable table;
        Collector c{table, static_cast<const char*>(base)};
        fieldsOf(c);
        return table;
    }

    void Save(const void* base, Json& out, SaveContext& ctx) const;
    /// Keys missing from the JSON keep their current value; unknown keys are
    /// ignored; values of the wrong type are reported and skipped; retired
    /// keys are dropped with one warning per table.
    void Load(void* base, const Json& in, LoadContext& ctx) const;
    void Copy(void* dst, const void* src, const CloneContext& ctx) const;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* Find(std::string_view name) const;
    bool IsRetired(std::string_view name) const;

private:
    struct Collector {
        FieldTable& table;
        const char* base;
        template <class F>
        void operator()(const char* name, F& field, FieldRange range = {}) {
            table.fields_.push_back(
                {name, reinterpret_cast<const char*>(&field) - base, &FieldOpsFor<F>(), range});
        }
        void Retired(const char* name) { table.retired_.push_back(name); }
    };
    std::vector<FieldInfo> fields_;
    std::vector<const char*> retired_;
    mutable bool retiredReported_ = false;
};

// ---- Traits for the common field types -------------------------------------
// The scalar and math traits are defined in FieldTable.cpp (for every
// arithmetic type but long double); the containers below are built on them.

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void Save(const T& v, Json& out, SaveContext& ctx);
    static void Load(T& v, const Json& in, LoadContext& ctx);
    static void Copy(T& d, const T& s, const CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Save(const T& v, Json& out, SaveContext& ctx) {
        FieldTraits<U>::Save(static_cast<U>(v), out, ctx);
    }
    static void Load(T& v, const Json& in, LoadContext& ctx) {
        U u = static_cast<U>(v);
        FieldTraits<U>::Load(u, in, ctx);
        v = static_cast<T>(u);
    }
    static void Copy(T& d, const T& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Save(const std::string& v, Json& out, SaveContext& ctx);
    static void Load(std::string& v, const Json& in, LoadContext& ctx);
    static void Copy(std::string& d, const std::string& s, const CloneContext&) { d = s; }
};

namespace detail {
void SaveFloats(const float* f, size_t n, Json& out);
/// Reads up to n numbers of an array; elements past the array keep their value.
void LoadFloats(float* f, size_t n, const Json& in, LoadContext& ctx);

// Math types are JSON arrays of floats.
template <class T, int N>
struct FloatArrayTraits {
    static void Save(const T& v, Json& out, SaveContext&) {
        SaveFloats(reinterpret_cast<const float*>(&v), N, out);
    }
    static void Load(T& v, const Json& in, LoadContext& ctx) {
        LoadFloats(reinterpret_cast<float*>(&v), N, in, ctx);
    }
    static void Copy(T& d, const T& s, const CloneContext&) { d = s; }
};
}  // namespace detail

template <>
struct FieldTraits<Vector2> : detail::FloatArrayTraits<Vector2, 2> {};
template <>
struct FieldTraits<Vector3> : detail::FloatArrayTraits<Vector3, 3> {};
template <>
struct FieldTraits<Vector4> : detail::FloatArrayTraits<Vector4, 4> {};
template <>
struct FieldTraits<Color> : detail::FloatArrayTraits<Color, 4> {};

/// Quaternions are written as [x, y, z, w]; three numbers read as Euler degrees.
template <>
struct FieldTraits<Quaternion> {
    static void Save(const Quaternion& v, Json& out, SaveContext&);
    static void Load(Quaternion& v, const Json& in, LoadContext& ctx);
    static void Copy(Quaternion& d, const Quaternion& s, const CloneContext&) { d = s; }
};

/// 8-bit colours are [r, g, b, a] in 0..255; a "#rrggbb(aa)" string also reads.
template <>
struct FieldTraits<Color32> {
    static void Save(const Color32& v, Json& out, SaveContext&);
    static void Load(Color32& v, const Json& in, LoadContext& ctx);
    static void Copy(Color32& d, const Color32& s, const CloneContext&) { d = s; }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Save(const std::vector<E>& v, Json& out, SaveContext& ctx) {
        json::SetArray(out);
        for (const E& e : v) FieldTraits<E>::Save(e, json::Append(out), ctx);
    }
    static void Load(std::vector<E>& v, const Json& in, LoadContext& ctx) {
        if (!ctx.Expect(in, JsonKind::Array)) return;
        const size_t n = json::Size(in);
        v.clear();
        v.resize(n);
        // Elements must not move after a pending reference recorded their address.
        for (size_t i = 0; i < n; ++i) {
            LoadPathScope at(ctx, i);
            FieldTraits<E>::Load(v[i], json::At(in, i), ctx);
        }
    }
    static void Copy(std::vector<E>& d, const std::vector<E>& s, const CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(d[i], s[i], ctx);
    }
};

template <class E, size_t N>
struct FieldTraits<std::array<E, N>> {
    static void Save(const std::array<E, N>& v, Json& out, SaveContext& ctx) {
        json::SetArray(out);
        for (const E& e : v) FieldTraits<E>::Save(e, json::Append(out), ctx);
    }
    static void Load(std::array<E, N>& v, const Json& in, LoadContext& ctx) {
        if (!ctx.Expect(in, JsonKind::Array)) return;
        for (size_t i = 0; i < N && i < json::Size(in); ++i) {
            LoadPathScope at(ctx, i);
            FieldTraits<E>::Load(v[i], json::At(in, i), ctx);
        }
    }
    static void Copy(std::array<E, N>& d, const std::array<E, N>& s, const CloneContext& ctx) {
        for (size_t i = 0; i < N; ++i) FieldTraits<E>::Copy(d[i], s[i], ctx);
    }
};

/// A visitor that ignores everything; used to detect a Fields() list.
struct FieldProbe {
    template <class F>
    void operator()(const char*, F&, FieldRange = {}) {}
    void Retired(const char*) {}
};

template <class T>
concept HasFields = std::is_class_v<T> && requires(T& t, FieldProbe& p) {
    t.Fields(p);
};

template <class T>
const FieldTable& StructFieldTable() {
    static const FieldTable table = [] {
        T prototype{};
        return FieldTable::Collect(&prototype, [&](auto& v) { prototype.Fields(v); });
    }();
    return table;
}

/// Plain structs with their own Fields() list are JSON objects.
template <class T>
struct FieldTraits<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Object, T>>> {
    static void Save(const T& v, Json& out, SaveContext& ctx) {
        json::SetObject(out);
        StructFieldTable<T>().Save(&v, out, ctx);
    }
    static void Load(T& v, const Json& in, LoadContext& ctx) {
        if (ctx.Expect(in, JsonKind::Object)) StructFieldTable<T>().Load(&v, in, ctx);
    }
    static void Copy(T& d, const T& s, const CloneContext& ctx) {
        d = s;  // members outside the list are plain data too
        StructFieldTable<T>().Copy(&d, &s, ctx);
    }
};

}  // namespace zk

#include "engine/core/RefField.h"
