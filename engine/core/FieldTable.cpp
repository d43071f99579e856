#include "engine/core/FieldTable.h"

#include <cstdlib>
#include <cstring>

namespace zk {

void FieldTable::Save(const void* base, Json& out, SaveContext& ctx) const {
    const char* b = static_cast<const char*>(base);
    for (const FieldInfo& f : fields_) {
        Json j;
        f.ops->save(b + f.offset, j, ctx);
        out[f.name] = std::move(j);
    }
}

void FieldTable::Load(void* base, const Json& in, LoadContext& ctx) const {
    char* b = static_cast<char*>(base);
    for (const FieldInfo& f : fields_) {
        auto it = in.find(f.name);
        if (it != in.end()) f.ops->load(b + f.offset, *it, ctx);
    }
}

void FieldTable::Copy(void* dst, const void* src, const CloneContext& ctx) const {
    char* d = static_cast<char*>(dst);
    const char* s = static_cast<const char*>(src);
    for (const FieldInfo& f : fields_) f.ops->copy(d + f.offset, s + f.offset, ctx);
}

const FieldInfo* FieldTable::Find(std::string_view name) const {
    for (const FieldInfo& f : fields_)
        if (name == f.name) return &f;
    return nullptr;
}

void FieldTraits<Color32>::Load(Color32& v, const Json& in, LoadContext&) {
    if (in.is_array()) {
        uint8_t* c = &v.r;
        for (size_t i = 0; i < 4 && i < in.size(); ++i)
            if (in[i].is_number()) c[i] = static_cast<uint8_t>(in[i].get<int>());
    } else if (in.is_string()) {
        std::string s = in.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return;
        unsigned long x = std::strtoul(s.c_str(), nullptr, 16);
        if (s.size() == 6) x = (x << 8) | 0xFF;
        v = Color32(static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 16),
                    static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x));
    }
}

}  // namespace zk
