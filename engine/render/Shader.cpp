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

const std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static const std::map<std::string, std::shared_ptr<Shader>> r = [] {
        std::map<std::string, std::shared_ptr<Shader>> m;
        auto add = [&m](std::shared_ptr<Shader> s, std::initializer_list<const char*> aliases) {
            m[s->name] = s;
            for (const char* a : aliases) m[a] = s;
        };
        const auto Lit = ShaderFamily::Lit;
        const auto Unlit = ShaderFamily::Unlit;
        add(Make("Standard", Lit, BlendMode::Opaque, false),
            {"Universal Render Pipeline/Lit", "Universal Render Pipeline/Simple Lit", "Diffuse",
             "Lit"});
        add(Make("Standard (Vertex Color)", Lit, BlendMode::Opaque, true), {"Lit/VertexColor"});
        add(Make("Standard (Transparent)", Lit, BlendMode::AlphaBlend, false),
            {"Transparent/Diffuse"});
        add(Make("Unlit/Color", Unlit, BlendMode::Opaque, false),
            {"Unlit/Texture", "Universal Render Pipeline/Unlit"});
        add(Make("Unlit/VertexColor", Unlit, BlendMode::Opaque, true), {});
        add(Make("Unlit/Transparent", Unlit, BlendMode::AlphaBlend, true),
            {"Sprites/Default", "UI/Default", "Legacy Shaders/Particles/Alpha Blended",
             "Particles/Alpha Blended", "Particles/Standard Unlit",
             "Universal Render Pipeline/Particles/Unlit"});
        add(Make("Unlit/Additive", Unlit, BlendMode::Additive, true),
            {"Particles/Additive", "Legacy Shaders/Particles/Additive"});
        add(Make("Skybox/Procedural", ShaderFamily::Skybox, BlendMode::Opaque, false),
            {"Skybox/Gradient"});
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
    return Find("Standard");
}

}  // namespace zk
