#pragma once
// Shaders are found by name, as materials and game code name them: the
// built-in ones, then custom ones from GLSL assets ("Shaders/<name>.glsl",
// e.g. assets/Shaders/MeshPaint/MeshPaint.glsl). A Shader is the description
// the render device needs to pick and set up a GL program: which program
// family, blending, culling, depth writes, whether vertex colours tint the
// surface, and the default draw order; a custom one also carries its source.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zk {

enum class ShaderFamily {
    Lit,     ///< sun, point lights, ambient, shadows, fog
    Unlit,   ///< colour x texture (x vertex colour), fog
    Skybox,  ///< drawn behind everything from the view direction
    Custom,  ///< the shader's own GLSL, given the material's inputs by name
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

    // --- custom shaders ---
    /// GLSL without a version line: compiled once per stage with VERTEX or
    /// FRAGMENT defined. Without a VERTEX section the standard mesh vertex
    /// stage is used (vWorldPos, vWorldNormal, vUv, vColor); without a
    /// FRAGMENT section the standard lit one, which reads those four, so a
    /// shader that only moves vertices is lit like the rest of the scene.
    std::string source;
    bool customVertex = false;
    bool customFragment = false;
    /// Tells apart two loads of one name (the render device caches by it).
    uint64_t sourceId = 0;

    /// The built-in shader of that name, else the custom one from its asset,
    /// else null.
    static std::shared_ptr<Shader> Find(const std::string& name);
    /// Find, or Default() with a warning logged once per unknown name.
    static std::shared_ptr<Shader> FindOrDefault(const std::string& name);
    /// The built-in names (custom ones are whatever assets exist).
    static std::vector<std::string> Names();
    /// "Lit": what a material without a known shader falls back to.
    static std::shared_ptr<Shader> Default();
    /// A custom shader from its text. Lines starting "//!" set its render
    /// state: queue=N, blend=opaque|alpha|additive, cull=back|front|off,
    /// zwrite=on|off, shadows=on|off, vertexColors=on|off.
    static std::shared_ptr<Shader> FromSource(const std::string& name, const std::string& text);
    /// The asset loader for ".glsl" files.
    static std::shared_ptr<Shader> LoadFile(const std::filesystem::path& file,
                                            const std::string& assetName);
};

}  // namespace zk
