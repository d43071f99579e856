/*
 * Implements the parts of Material that need defaults or a read before a write; the values
 * themselves sit in properties.
 */
#include "engine/render/Material.h"

namespace zk {

Material::Material(std::shared_ptr<Shader> shader) {
    SetShader(std::move(shader));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    shader_ = shader ? std::move(shader) : Shader::Default();
}

Color Material::GetColor(const std::string& n) const {
    // Unset main and emission colours must come back white and black, not the clear colour that
    // properties would return. Canonical makes "_BaseColor" match too.
    if (MaterialProperties::Canonical(n) == "_Color") return color();
    if (n == "_EmissionColor") return emissionColor();
    return properties.GetColor(n);
}

Vector2 Material::GetTextureOffset(const std::string& n) const {
    Vector4 st = properties.GetTextureST(n);
    return {st.x, st.y};
}
void Material::SetTextureOffset(const std::string& n, const Vector2& o) {
    // Offset and scale share one vector, so the current scale is read and written back.
    Vector4 st = properties.GetTextureST(n);
    properties.SetTextureST(n, {o.x, o.y, st.z, st.w});
}
Vector2 Material::GetTextureScale(const std::string& n) const {
    Vector4 st = properties.GetTextureST(n);
    return {st.z, st.w};
}
void Material::SetTextureScale(const std::string& n, const Vector2& s) {
    Vector4 st = properties.GetTextureST(n);
    properties.SetTextureST(n, {st.x, st.y, s.x, s.y});
}

}  // namespace zk
