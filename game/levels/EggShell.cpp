/*
 * Sets a flag when the joint breaks; nothing here clears it, and Egg::broken() counts it.
 */
#include "game/levels/EggShell.h"

#include "engine/core/GameObject.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace zarvik {

ZK_COMPONENT_IMPL(EggShell)

void EggShell::OnJointBreak(float) {
    breaked = true;
}

}  // namespace zarvik
