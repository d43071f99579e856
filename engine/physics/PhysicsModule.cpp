/*
 * Registers the physics component types with the component registry. The pass object is keyed on
 * this function and tells it whether it has already run, so a repeated call returns before it
 * registers anything twice.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"

namespace zk {

void RegisterPhysicsModule() {
    RegistrationPass pass(RegisterPhysicsModule);
    if (pass.ranBefore()) return;
    // Called from here rather than left to the caller, so registering physics on its own also
    // brings in the core module, ahead of the physics types.
    RegisterCoreModule();
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<CylinderCollider>();
    ComponentRegistry::Register<MeshCollider>();
    ComponentRegistry::Register<ConfigurableJoint>();
    ComponentRegistry::Register<FixedJoint>();
    ComponentRegistry::Register<SpringJoint>();
}

}  // namespace zk
