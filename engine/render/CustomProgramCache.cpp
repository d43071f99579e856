/*
 * Builds GL programs for custom shaders and feeds them material values by name. Get compiles on
 * the first request for a source id and variant, and later requests receive the stored result,
 * even when it is null. SetInputs writes to the program that is current in GL, so the caller has
 * to call Use on it first.
 */
#include "engine/render/CustomProgramCache.h"

#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace zk {

namespace {

// GLES 3.0 promises 16 fragment texture units.
constexpr int kMaxUnits = 16;

void SetValues(GlProgram& p, const MaterialProperties& props) {
    for (const auto& [name, v] : props.floats()) p.Set(name.c_str(), v);
    for (const auto& [name, v] : props.vectors()) p.Set(name.c_str(), v);
    for (const auto& [name, v] : props.matrices()) p.Set(name.c_str(), v);
    for (const auto& [name, st] : props.textureSTs()) p.Set((name + "_ST").c_str(), st);
}

void BindUnit(GlProgram& p, const std::string& name, Texture* t, int& unit) {
    // A null texture takes no unit, and past the limit the sampler is left as it was.
    if (!t || unit >= kMaxUnits) return;
    // Unit first: a texture's first upload binds it on the active unit, which
    // would otherwise replace the texture bound there for the input before.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    const GLuint id = t->GlTexture();
    glBindTexture(GL_TEXTURE_2D, id);
    p.Set(name.c_str(), unit);
    ++unit;
}

}  // namespace

CustomProgramCache::CustomProgramCache() = default;
CustomProgramCache::~CustomProgramCache() = default;

GlProgram* CustomProgramCache::Get(const Shader& shader, int variant, const std::string& defines) {
    const auto key = std::make_pair(shader.sourceId, variant);
    // The defines are not part of the key, so one variant number has to stand for the same defines
    // on each call.
    if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();
    // Both custom stages come from one source, and the macro picks the half to compile. A stage
    // the shader does not customise uses the standard source.
    const std::string vertex =
        shader.customVertex ? "#define VERTEX\n" + shader.source : ShaderSources::kMeshVertex;
    const std::string fragment =
        shader.customFragment ? "#define FRAGMENT\n" + shader.source : ShaderSources::kLitFragment;
    auto p = std::make_unique<GlProgram>();
    if (!p->Build(shader.name, vertex.c_str(), fragment.c_str(), defines)) p.reset();
    GlProgram* raw = p.get();
    programs_.emplace(key, std::move(p));
    return raw;
}

void CustomProgramCache::SetInputs(GlProgram& p, const Material& m,
                                   const MaterialProperties* overrides, int firstUnit) {
    SetValues(p, m.properties);
    // Written second, so an override replaces the material's value of the same name.
    if (overrides) SetValues(p, *overrides);
    int unit = firstUnit;
    for (const auto& [name, t] : m.properties.textures()) {
        // An override takes the unit of the texture it replaces. With firstUnit 4, material
        // textures A and B and overrides B and C, A gets 4, the overriding B gets 5 and C gets 6.
        std::shared_ptr<Texture> use = overrides ? overrides->GetTexture(name) : nullptr;
        BindUnit(p, name, use ? use.get() : t.get(), unit);
    }
    if (overrides)
        for (const auto& [name, t] : overrides->textures())
            if (!m.properties.HasTexture(name)) BindUnit(p, name, t.get(), unit);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace zk
