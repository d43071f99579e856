#pragma once
// Named shader inputs (floats, colours/vectors, matrices, textures and their
// offset and scale), shared by Material and MaterialPropertyBlock. Names follow the
// usual conventions ("_Color", "_MainTex", "_EmissionColor"); the pipeline's
// alternative names "_BaseColor" and "_BaseMap" refer to the same entries.
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace zk {

class MaterialProperties {
public:
    /// The stored name of a property: 'name' itself but for the aliases.
    static const std::string& Canonical(const std::string& name);

    /// Setting a property that exists allocates nothing.
    void SetFloat(const std::string& name, float v) { floats_[Canonical(name)] = v; }
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    void SetColor(const std::string& name, const Color& c) {
        vectors_[Canonical(name)] = {c.r, c.g, c.b, c.a};
    }
    void SetVector(const std::string& name, const Vector4& v) { vectors_[Canonical(name)] = v; }
    void SetMatrix(const std::string& name, const Matrix4x4& m) { matrices_[Canonical(name)] = m; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
        textures_[Canonical(name)] = std::move(t);
    }
    /// Offset (xy) and scale (zw) of a texture's coordinates.
    void SetTextureST(const std::string& name, const Vector4& st) {
        textureST_[Canonical(name)] = st;
    }

    bool HasFloat(const std::string& name) const { return floats_.count(Canonical(name)) > 0; }
    bool HasVector(const std::string& name) const { return vectors_.count(Canonical(name)) > 0; }
    bool HasMatrix(const std::string& name) const { return matrices_.count(Canonical(name)) > 0; }
    bool HasTexture(const std::string& name) const { return textures_.count(Canonical(name)) > 0; }
    bool HasTextureST(const std::string& name) const {
        return textureST_.count(Canonical(name)) > 0;
    }
    float GetFloat(const std::string& name, float fallback = 0) const;
    Vector4 GetVector(const std::string& name, const Vector4& fallback = {}) const;
    Color GetColor(const std::string& name, const Color& fallback = Color::clear()) const {
        Vector4 v = GetVector(name, {fallback.r, fallback.g, fallback.b, fallback.a});
        return {v.x, v.y, v.z, v.w};
    }
    Matrix4x4 GetMatrix(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    Vector4 GetTextureST(const std::string& name) const;

    // Every entry by its canonical name, for shaders that take inputs by name.
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, Matrix4x4>& matrices() const { return matrices_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }
    const std::map<std::string, Vector4>& textureSTs() const { return textureST_; }

    bool empty() const {
        return floats_.empty() && vectors_.empty() && matrices_.empty() && textures_.empty() &&
               textureST_.empty();
    }
    void Clear() { *this = MaterialProperties(); }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, Matrix4x4> matrices_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vector4> textureST_;
};

}  // namespace zk
