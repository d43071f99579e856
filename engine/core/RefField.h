#pragma once
// Ref<T> fields: written as {"id": N} (plus "index" when the target is not the
// first component of its type on that object) or read from a slash path of
// child names below the root of the file. References that point outside the
// saved tree are written as null. Clones remap references that point inside
// the copied tree to the copy.
#include "engine/core/FieldTable.h"

namespace zk {

namespace detail {
// Defined in GameObject.h, where the scene types are complete.
template <class T>
void ResolveRef(void* field, GameObject* target, int index);
template <class T>
int RefTargetId(const T* target, const SaveContext& ctx, int& index);
}  // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
    static void Save(const Ref<T>& v, Json& out, SaveContext& ctx) {
        json::SetNull(out);
        const T* t = v.get();
        if (!t) return;
        int index = 0;
        int id = detail::RefTargetId<T>(t, ctx, index);
        if (id < 0) return;
        FieldTraits<int>::Save(id, json::Member(out, "id"), ctx);
        if (index > 0) FieldTraits<int>::Save(index, json::Member(out, "index"), ctx);
    }
    static void Load(Ref<T>& v, const Json& in, LoadContext& ctx) {
        v = nullptr;
        const JsonKind kind = json::Kind(in);
        if (kind == JsonKind::Null) return;
        if (kind == JsonKind::String && json::String(in).empty()) return;
        if (kind != JsonKind::String && kind != JsonKind::Object) {
            ctx.Mismatch("a reference {\"id\": N} or a path", in);
            return;
        }
        ctx.pending.push_back({&v, &in, &detail::ResolveRef<T>, ctx.path()});
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneContext& ctx) {
        T* t = s.get();
        if (!t) {
            d = nullptr;
            return;
        }
        auto it = ctx.map.find(t);
        d = it != ctx.map.end() ? static_cast<T*>(it->second) : t;
    }
};

}  // namespace zk
