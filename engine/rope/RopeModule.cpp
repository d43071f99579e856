/*
 * Registers the physics and render modules first, then the rope components; the pass guard returns
 * early on a repeated run.
 */
#include "engine/rope/RopeModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCollider.h"
#include "engine/rope/RopeRenderer.h"
#include "engine/rope/RopeSolver.h"

namespace zk {

void RegisterRopeModule() {
    RegistrationPass pass(RegisterRopeModule);
    if (pass.ranBefore()) return;
    // Ropes tie to Rigidbody and RopeRenderer adds MeshFilter and MeshRenderer, so both modules
    // are needed.
    RegisterPhysicsModule();
    RegisterRenderModule();
    ComponentRegistry::Register<RopeSolver>();
    ComponentRegistry::Register<Rope>();
    ComponentRegistry::Register<RopeCollider>();
    ComponentRegistry::Register<RopeRenderer>();
}

}  // namespace zk
