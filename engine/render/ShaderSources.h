#pragma once
// GLSL 3.30 sources of the built-in programs. Variants are made by inserting
// defines: SKINNED (GPU skinning, palette in world space), VERTEX_COLOR,
// ADDITIVE (fog fades towards black instead of the fog colour).
namespace zk::ShaderSources {

extern const char* const kMeshVertex;
/// Skins every vertex once into a buffer (transform feedback), so that the
/// shadow and main passes draw the posed mesh without skinning it again.
extern const char* const kSkinFeedbackVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

constexpr int kMaxBones = 128;
constexpr int kMaxPointLights = 8;

}  // namespace zk::ShaderSources
