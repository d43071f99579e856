/*
 * Holds a shader with its named inputs, and a separate block of inputs without a shader. Both
 * classes are thin wrappers round a public MaterialProperties, which stores the values and
 * resolves alias names, so a value set through one accessor is seen by the others. Material adds
 * defaults for its main and emission colours and fallbacks for the shader and the draw order.
 */
#pragma once
// Shader plus its inputs. Renderers share materials by default; a renderer's
// own instance is a copy (see Renderer::material()). Copies are independent.
#include <memory>
#include <string>

#include "engine/render/MaterialProperties.h"
#include "engine/render/Shader.h"

namespace zk {

class Material {
public:
    /// A null shader falls back to Shader::Default().
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    // Copies the property maps by value but shares the shader and the textures they point to.
    // Declaring the copy operations also suppresses implicit moves, so std::move on a Material
    // copies and the source keeps its shader.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    /// Main colour ("_Color"); opaque white by default.
    Color color() const { return properties.GetColor("_Color", Color::white()); }
    void SetColor(const Color& c) { properties.SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return properties.GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) {
        properties.SetTexture("_MainTex", std::move(t));
    }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }
    /// "_EmissionColor", added to the lit colour; black by default.
    Color emissionColor() const { return properties.GetColor("_EmissionColor", Color::black()); }
    void SetEmissionColor(const Color& c) { properties.SetColor("_EmissionColor", c); }

    void SetFloat(const std::string& n, float v) { properties.SetFloat(n, v); }
    float GetFloat(const std::string& n) const { return properties.GetFloat(n); }
    // Stored as a float in the same map, so GetFloat reads it back; beyond 2^24 not every int
    // survives exactly.
    void SetInt(const std::string& n, int v) { properties.SetInt(n, v); }
    void SetColor(const std::string& n, const Color& c) { properties.SetColor(n, c); }
    Color GetColor(const std::string& n) const;
    void SetVector(const std::string& n, const Vector4& v) { properties.SetVector(n, v); }
    // Has no special defaults: an unset "_Color" gives the default Vector4 here but white from
    // GetColor.
    Vector4 GetVector(const std::string& n) const { return properties.GetVector(n); }
    void SetMatrix(const std::string& n, const Matrix4x4& m) { properties.SetMatrix(n, m); }
    Matrix4x4 GetMatrix(const std::string& n) const { return properties.GetMatrix(n); }
    void SetTexture(const std::string& n, std::shared_ptr<Texture> t) {
        properties.SetTexture(n, std::move(t));
    }
    std::shared_ptr<Texture> GetTexture(const std::string& n) const {
        return properties.GetTexture(n);
    }
    Vector2 GetTextureOffset(const std::string& n) const;
    void SetTextureOffset(const std::string& n, const Vector2& o);
    Vector2 GetTextureScale(const std::string& n) const;
    void SetTextureScale(const std::string& n, const Vector2& s);
    // Looks at values that were set, not at defaults: "_Color" is absent until assigned. A texture
    // offset or scale alone does not count.
    bool HasProperty(const std::string& n) const {
        return properties.HasFloat(n) || properties.HasVector(n) || properties.HasMatrix(n) ||
               properties.HasTexture(n);
    }

    /// Draw order; -1 takes the shader's.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
    // Any negative value, not only -1, hands the choice back to the shader; 0 is a real queue.
    void SetRenderQueue(int q) { renderQueue_ = q; }

    MaterialProperties properties;

private:
    // SetShader replaces null with Shader::Default(), and only it and copying write this field, so
    // renderQueue() dereferences it without a check.
    std::shared_ptr<Shader> shader_;
    int renderQueue_ = -1;
};

/// Per-renderer overrides of material inputs that leave the material shared.
class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& n, float v) { properties.SetFloat(n, v); }
    void SetInt(const std::string& n, int v) { properties.SetInt(n, v); }
    void SetColor(const std::string& n, const Color& c) { properties.SetColor(n, c); }
    void SetVector(const std::string& n, const Vector4& v) { properties.SetVector(n, v); }
    void SetMatrix(const std::string& n, const Matrix4x4& m) { properties.SetMatrix(n, m); }
    void SetTexture(const std::string& n, std::shared_ptr<Texture> t) {
        properties.SetTexture(n, std::move(t));
    }
    float GetFloat(const std::string& n) const { return properties.GetFloat(n); }
    // Unlike Material::GetColor, an unset name gives the clear colour, "_Color" included.
    Color GetColor(const std::string& n) const { return properties.GetColor(n); }
    Vector4 GetVector(const std::string& n) const { return properties.GetVector(n); }
    // Counts texture offset and scale entries too, which can be added through the public
    // properties.
    bool isEmpty() const { return properties.empty(); }
    void Clear() { properties.Clear(); }

    MaterialProperties properties;
};

}  // namespace zk
