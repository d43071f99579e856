#pragma once
// Sources of the built-in programs, written once for GLSL 3.30 core and GLSL
// ES 3.00 (WebGL2, phones): every stage is Prologue(), then the variant's
// defines, then the source. Variants: SKINNED (GPU skinning, palette in world
// space), VERTEX_COLOR, ADDITIVE (fog fades towards black instead of the fog
// colour).
namespace zk::ShaderSources {

/// The version line and, for GLES, the default precisions.
const char* Prologue(bool gles);

extern const char* const kMeshVertex;
/// Skins every vertex once into a buffer (transform feedback), so that the
/// shadow and main passes draw the posed mesh without skinning it again.
extern const char* const kSkinFeedbackVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kDepthFragment;
extern const char* const kSkyFragment;
/// One triangle over the viewport at the far plane: vNdc -1..1, vUv 0..1.
extern const char* const kFullScreenVertex;
extern const char* const kAntiAliasFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

constexpr int kMaxBones = 128;
constexpr int kMaxPointLights = 8;

}  // namespace zk::ShaderSources
