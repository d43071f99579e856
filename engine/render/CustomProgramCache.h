#pragma once
// GL programs of custom shaders (ShaderFamily::Custom), compiled once per
// loaded shader and variant, and the material inputs they take by name. A
// shader that does not compile is logged once (by GlProgram) and remembered
// as failed, so the caller draws with the standard program instead of a
// black or missing surface.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace zk {

class GlProgram;
class Material;
class MaterialProperties;
class Shader;

class CustomProgramCache {
public:
    CustomProgramCache();
    ~CustomProgramCache();

    /// defines: the variant's lines ("#define SKINNED\n"...). Null when the
    /// shader does not compile or link.
    GlProgram* Get(const Shader& shader, int variant, const std::string& defines);
    /// Gives every float, vector, matrix and texture of the material, then of
    /// the overrides, to the program under its own name ("_DrawTex" is
    /// `uniform sampler2D _DrawTex;`, with `uniform vec4 _DrawTex_ST;`).
    /// Textures take the units from firstUnit on; the active unit is left 0.
    static void SetInputs(GlProgram& p, const Material& m, const MaterialProperties* overrides,
                          int firstUnit);

private:
    std::map<std::pair<uint64_t, int>, std::unique_ptr<GlProgram>> programs_;
};

}  // namespace zk
