/*
 * Throws fighters who step on the pad and scrolls its arrow texture; the two jobs share no state.
 * On contact it climbs from the touched body to its joint and on to the unit, and gives up if any
 * of these is absent. A living unit touching with a foot then has the velocity and drag of its
 * jointed bodies set.
 */
#include "game/levels/ZarvikJumpFloor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RagdollJoint.h"
#include "game/levels/Level_Jump.h"
#include "game/levels/ScrollOffset.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikJumpFloor)

zk::Vector3 ZarvikJumpFloor::LaunchVelocity() const {
    // Without dir the pad's own rotation aims the throw. The speed lies on local z, so turning the
    // transform changes the direction but not the speed.
    const zk::Quaternion q = dir ? dir->rotation() : transform().rotation();
    return q * zk::Vector3(0, 0, velocity);
}

void ZarvikJumpFloor::Update() {
    if (!run) return;
    const zk::Vector2 step = scroll * zk::Time::deltaTime();
    offset = ScrollOffset(offset, step);
    if (zk::Material* m = uvScrollMaterial.ptr.get()) {
        // The material shows the offset moved once more: its arrows run at
        // twice `scroll`.
        offset = ScrollOffset(offset, step);
        m->SetMainTextureOffset(offset);
    }
}

void ZarvikJumpFloor::OnCollisionEnter(const zk::Collision& collision) {
    if (!collision.rigidbody) return;
    auto* joint = collision.rigidbody->gameObject().GetComponentInParent<RagdollJoint>();
    if (!joint) return;
    auto* unit = joint->gameObject().GetComponentInParent<ZarvikUnit>();
    if (!unit || unit->killed) return;
    // Compares joints by identity, so a hand or the torso touching the pad launches nobody.
    const bool foot = std::any_of(unit->foots.begin(), unit->foots.end(),
                                  [&](const zk::Ref<RagdollJoint>& f) { return f.get() == joint; });
    if (!foot) return;
    const zk::Vector3 v = LaunchVelocity();
    // Called before the loop below, while the bodies still have the drag and velocity they landed
    // with.
    if (auto* script = gameObject().GetComponentInParent<Level_Jump>())
        script->Launched(*unit, kFlightDrag);
    for (const auto& j : unit->joints)
        if (j && j->rigidbody) {
            // Sets the velocity instead of adding to it, so a second foot touching down gives the
            // same launch speed, not a doubled one.
            j->rigidbody->SetVelocity(v);
            j->rigidbody->SetDrag(kFlightDrag);
        }
}

}  // namespace zarvik
