/*
 * Looks up named shader inputs, mapping alias names to the stored ones first so that both
 * spellings reach one entry; a missing name gives a fallback and is not inserted.
 */
#include "engine/render/MaterialProperties.h"

namespace zk {

// May return a reference to its argument, so the result must not outlive the string passed in.
const std::string& MaterialProperties::Canonical(const std::string& name) {
    static const std::string kColor = "_Color", kMainTex = "_MainTex";
    if (name == "_BaseColor") return kColor;
    if (name == "_BaseMap") return kMainTex;
    return name;
}

float MaterialProperties::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(Canonical(name));
    return it == floats_.end() ? fallback : it->second;
}

Vector4 MaterialProperties::GetVector(const std::string& name, const Vector4& fallback) const {
    auto it = vectors_.find(Canonical(name));
    return it == vectors_.end() ? fallback : it->second;
}

Matrix4x4 MaterialProperties::GetMatrix(const std::string& name) const {
    auto it = matrices_.find(Canonical(name));
    return it == matrices_.end() ? Matrix4x4::identity() : it->second;
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(const std::string& name) const {
    auto it = textures_.find(Canonical(name));
    // Null also results from an entry that stores a null texture; HasTexture tells the two apart.
    return it == textures_.end() ? nullptr : it->second;
}

Vector4 MaterialProperties::GetTextureST(const std::string& name) const {
    auto it = textureST_.find(Canonical(name));
    // Zero offset and a scale of 1 leave the coordinates unchanged.
    return it == textureST_.end() ? Vector4(0, 0, 1, 1) : it->second;
}

}  // namespace zk
