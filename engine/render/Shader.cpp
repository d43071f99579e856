#include "engine/render/Shader.h"

#include <map>

namespace zk {

namespace {

std::shared_ptr<Shader> Make(const char* name, ShaderFamily family, BlendMode blend,
                             bool vertexColors, CullMode cull = CullMode::Back) {
    auto s = std::make_shared<Shader>();
    s->name = name;
    s->family = family;
    s->blend = blend;
    s->vertexColors = vertexColors;
    s->cull = cull;
    s->zWrite = blend == BlendMode::Opaque;
    s->castShadows = blend == BlendMode::Opaque && family == ShaderFamily::Lit;
    s->renderQueue = blend == BlendMode::Opaque ? 2000 : 3000;
    if (family == ShaderFamily::Skybox) {
        s->zWrite = false;
        s->castShadows = false;
        s->cull = CullMode::Off;
        s->renderQueue = 1000;
    }
    return s;
}

// One name per description: materials, prefabs and code all say the same.
const std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static const std::map<std::string, std::shared_ptr<Shader>> r = [] {
        const auto Lit = ShaderFamily::Lit;
        const auto Unlit = ShaderFamily::Unlit;
        std::map<std::string, std::shared_ptr<Shader>> m;
        for (auto s : {Make("Lit", Lit, BlendMode::Opaque, false),
                       Make("Lit/VertexColor", Lit, BlendMode::Opaque, true),
                       Make("Lit/Transparent", Lit, BlendMode::AlphaBlend, false),
                       Make("Unlit", Unlit, BlendMode::Opaque, false),
                       Make("Unlit/VertexColor", Unlit, BlendMode::Opaque, true),
                       // Sprites, trails and alpha-blended particles.
                       Make("Particles", Unlit, BlendMode::AlphaBlend, true),
                       Make("Particles/Additive", Unlit, BlendMode::Additive, true),
                       Make("Sky", ShaderFamily::Skybox, BlendMode::Opaque, false)})
            m[s->name] = s;
        return m;
    }();
    return r;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> names;
    for (auto& [k, v] : Registry()) names.push_back(k);
    return names;
}

std::shared_ptr<Shader> Shader::Default() {
    return Find("Lit");
}

}  // namespace zk
