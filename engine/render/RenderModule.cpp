/*
 * Makes the render module's component types, asset loaders and built-in meshes known to the
 * engine's registries. One function does it all: a guard ends a repeated pass early, the core
 * module is registered next, then the components and loaders, and last the meshes go into Assets
 * under their names.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/render/AssetLoaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skybox.h"

namespace zk {

void RegisterRenderModule() {
    RegistrationPass pass(RegisterRenderModule);
    // Returning here skips the meshes too, so whatever must be put back on a repeat call depends
    // on this test letting the pass through.
    if (pass.ranBefore()) return;
    RegisterCoreModule();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<Skybox>();
    ComponentRegistry::Register<MeshFilter>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SkinnedMeshRenderer>();
    ComponentRegistry::Register<LineRenderer>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<ParticleSystemRenderer>();
    RegisterRenderAssetLoaders();
    // Built-in meshes, by name for scene files. Held here as well so that
    // Assets::UnloadUnused never drops them (there is no file to reload from).
    static const std::vector<std::pair<const char*, std::shared_ptr<Mesh>>> builtins = {
        {"Builtin/Cube", Primitives::Cube()},         {"Builtin/Plane", Primitives::Plane(10, 10)},
        {"Builtin/Quad", Primitives::Quad()},         {"Builtin/Sphere", Primitives::Sphere()},
        {"Builtin/Cylinder", Primitives::Cylinder()},
    };
    // The list is built on the first pass to reach it, so later passes add the same Mesh objects
    // again, not new copies. Its constness covers the pointers, not the meshes, which is why the
    // name can still be written.
    for (auto& [name, mesh] : builtins) {
        mesh->name = name;
        Assets::Add<Mesh>(name, mesh);
    }
}

}  // namespace zk
