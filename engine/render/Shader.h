#pragma once
// Shaders are built in and found by name, as materials and game code name
// them. A Shader is the description the render device needs to pick and set
// up a GL program: which program family, blending, culling, depth writes,
// whether vertex colours tint the surface, and the default draw order.
#include <memory>
#include <string>
#include <vector>

namespace zk {

enum class ShaderFamily {
    Lit,     ///< sun, point lights, ambient, shadows, fog
    Unlit,   ///< colour x texture (x vertex colour), fog
    Skybox,  ///< drawn behind everything from the view direction
};

enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class CullMode { Back, Front, Off };

class Shader {
public:
    std::string name;
    ShaderFamily family = ShaderFamily::Lit;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    bool vertexColors = false;
    bool castShadows = true;
    /// Default draw order: 2000 opaque, 2450 alpha-tested, 3000 transparent.
    int renderQueue = 2000;

    /// The built-in shader of that name, or null when there is none.
    static std::shared_ptr<Shader> Find(const std::string& name);
    /// Every name Find accepts.
    static std::vector<std::string> Names();
    /// "Lit": what a material without a known shader falls back to.
    static std::shared_ptr<Shader> Default();
};

}  // namespace zk
