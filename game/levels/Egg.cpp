/*
 * Hands the break force to the shell joints once, at Start, so a later change of breakForce has no
 * effect.
 */
#include "game/levels/Egg.h"

#include "engine/core/GameObject.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/EggShell.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Egg)

void Egg::Start() {
    for (auto& shell : eggShells)
        if (shell && shell->joint) shell->joint->SetBreakForce(breakForce);
}

// Each bool adds 0 or 1; empty references add 0.
int Egg::broken() const {
    int n = 0;
    for (const auto& shell : eggShells) n += shell && shell->breaked;
    return n;
}

}  // namespace zarvik
