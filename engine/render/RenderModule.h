#pragma once
// Start-up registration of the render module: its component types (for
// scene files), its asset loaders (materials, textures, meshes) and the
// built-in meshes "Builtin/Cube", "Builtin/Plane" (10 m, facing +y),
// "Builtin/Quad" and "Builtin/Sphere". Call again after Assets::Clear.
namespace zk {

void RegisterRenderModule();

}  // namespace zk
