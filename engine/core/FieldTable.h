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
#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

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

/// State of one save: ids of the objects inside the tree being written.
struct SaveContext {
    std::unordered_map<const Object*, int> ids;  // GameObject -> id
};

/// State of one load: objects by id, and references to resolve once the
/// whole tree exists.
struct LoadContext {
    using Resolver = void (*)(void* field, GameObject* target, int index);
    struct Pending {
        void* field;
        Json value;
        Resolver resolve;
    };
    GameObject* root = nullptr;
    std::unordered_map<int, GameObject*> byId;
    std::vector<Pending> pending;
    std::string source;  // file or prefab name, for messages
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
    /// Keys missing from the JSON keep their current value; unknown keys are ignored.
    void Load(void* base, const Json& in, LoadContext& ctx) const;
    void Copy(void* dst, const void* src, const CloneContext& ctx) const;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* Find(std::string_view name) const;

private:
    struct Collector {
        FieldTable& table;
        const char* base;
        template <class F>
        void operator()(const char* name, F& field) {
            table.fields_.push_back(
                {name, reinterpret_cast<const char*>(&field) - base, &FieldOpsFor<F>()});
        }
    };
    std::vector<FieldInfo> fields_;
};

// ---- Traits for the common field types -------------------------------------

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void Save(const T& v, Json& out, SaveContext&) { out = v; }
    static void Load(T& v, const Json& in, LoadContext&) {
        if (in.is_number() || in.is_boolean()) v = in.get<T>();
    }
    static void Copy(T& d, const T& s, const CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Save(const T& v, Json& out, SaveContext&) { out = static_cast<U>(v); }
    static void Load(T& v, const Json& in, LoadContext&) {
        if (in.is_number()) v = static_cast<T>(in.get<U>());
    }
    static void Copy(T& d, const T& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Save(const std::string& v, Json& out, SaveContext&) { out = v; }
    static void Load(std::string& v, const Json& in, LoadContext&) {
        if (in.is_string()) v = in.get<std::string>();
    }
    static void Copy(std::string& d, const std::string& s, const CloneContext&) { d = s; }
};

namespace detail {
// Math types are JSON arrays of floats.
template <class T, int N>
struct FloatArrayTraits {
    static void Save(const T& v, Json& out, SaveContext&) {
        const float* f = reinterpret_cast<const float*>(&v);
        out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(f[i]);
    }
    static void Load(T& v, const Json& in, LoadContext&) {
        if (!in.is_array()) return;
        float* f = reinterpret_cast<float*>(&v);
        for (int i = 0; i < N && i < static_cast<int>(in.size()); ++i)
            if (in[i].is_number()) f[i] = in[i].get<float>();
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
    static void Save(const Quaternion& v, Json& out, SaveContext&) { out = {v.x, v.y, v.z, v.w}; }
    static void Load(Quaternion& v, const Json& in, LoadContext&) {
        if (!in.is_array()) return;
        if (in.size() == 3)
            v = Quaternion::Euler(in[0].get<float>(), in[1].get<float>(), in[2].get<float>());
        else if (in.size() == 4)
            v = Quaternion{in[0].get<float>(), in[1].get<float>(), in[2].get<float>(),
                           in[3].get<float>()}
                    .normalized();
    }
    static void Copy(Quaternion& d, const Quaternion& s, const CloneContext&) { d = s; }
};

/// 8-bit colours are [r, g, b, a] in 0..255; a "#rrggbb(aa)" string also reads.
template <>
struct FieldTraits<Color32> {
    static void Save(const Color32& v, Json& out, SaveContext&) { out = {v.r, v.g, v.b, v.a}; }
    static void Load(Color32& v, const Json& in, LoadContext&);
    static void Copy(Color32& d, const Color32& s, const CloneContext&) { d = s; }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Save(const std::vector<E>& v, Json& out, SaveContext& ctx) {
        out = Json::array();
        for (const E& e : v) {
            Json j;
            FieldTraits<E>::Save(e, j, ctx);
            out.push_back(std::move(j));
        }
    }
    static void Load(std::vector<E>& v, const Json& in, LoadContext& ctx) {
        if (!in.is_array()) return;
        v.clear();
        v.resize(in.size());
        // Elements must not move after a pending reference recorded their address.
        for (size_t i = 0; i < in.size(); ++i) FieldTraits<E>::Load(v[i], in[i], ctx);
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
        out = Json::array();
        for (const E& e : v) {
            Json j;
            FieldTraits<E>::Save(e, j, ctx);
            out.push_back(std::move(j));
        }
    }
    static void Load(std::array<E, N>& v, const Json& in, LoadContext& ctx) {
        if (!in.is_array()) return;
        for (size_t i = 0; i < N && i < in.size(); ++i) FieldTraits<E>::Load(v[i], in[i], ctx);
    }
    static void Copy(std::array<E, N>& d, const std::array<E, N>& s, const CloneContext& ctx) {
        for (size_t i = 0; i < N; ++i) FieldTraits<E>::Copy(d[i], s[i], ctx);
    }
};

/// A visitor that ignores everything; used to detect a Fields() list.
struct FieldProbe {
    template <class F>
    void operator()(const char*, F&) {}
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
        out = Json::object();
        StructFieldTable<T>().Save(&v, out, ctx);
    }
    static void Load(T& v, const Json& in, LoadContext& ctx) {
        if (in.is_object()) StructFieldTable<T>().Load(&v, in, ctx);
    }
    static void Copy(T& d, const T& s, const CloneContext& ctx) {
        d = s;  // members outside the list are plain data too
        StructFieldTable<T>().Copy(&d, &s, ctx);
    }
};

}  // namespace zk

#include "engine/core/RefField.h"
