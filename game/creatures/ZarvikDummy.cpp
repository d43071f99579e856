/*
 * Steers only an animated skeleton; the ragdoll's followers pull the body after it, so nothing
 * here moves the bodies directly. Init must run first, because it stores the start point and the
 * axes that place the circle, and until then the fixed step does nothing. Damage and SetKilled
 * both switch followers off through MakeLimp and record them in limp_, which keeps a later hit or
 * death from handling the same follower twice.
 */
#include "game/creatures/ZarvikDummy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/human/RagdollJoint.h"
#include "game/tools/ActiveRagdollV2.h"
#include "game/tools/ActiveRagdollV2Joint.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikDummy)

using zk::Vector3;

void ZarvikDummy::Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) {
    ZarvikUnit::Init(owner, enemyOwner);
    if (!ragdoll) ragdoll = gameObject().GetComponent<ActiveRagdollV2>();
    joints.clear();
    bodies.clear();
    for (RagdollJoint* j : gameObject().GetComponentsInChildren<RagdollJoint>(true)) {
        joints.emplace_back(j);
        if (j->rigidbody) bodies.emplace_back(j->rigidbody.get());
    }
    if (ragdoll && ragdoll->bodyRoot) {
        hips = ragdoll->bodyRoot->gameObject().GetComponent<RagdollJoint>();
        hipsBody = ragdoll->bodyRoot->gameObject().GetComponent<zk::Rigidbody>();
        cameraTarget = ragdoll->bodyRoot.get();
    }
    if (ragdoll) ragdoll->Init();
    // The circle is fixed by where the dummy root stands now. The heading is flattened so that the
    // path stays level, and up cross forward gives the side on which the centre lies.
    if (ragdoll && ragdoll->dummyRoot) {
        const zk::Transform& d = *ragdoll->dummyRoot;
        start_ = d.position();
        forward_ = Vector3{d.forward().x, 0, d.forward().z}.normalized();
        right_ = Vector3::Cross(Vector3::up(), forward_);
    }
    initialized_ = true;
}

void ZarvikDummy::PlaceDummy() {
    if (!ragdoll || !ragdoll->dummyRoot || loopRadius <= 0) return;
    // A circle turning right from the start: at angle 0 the dummy stands on
    // its spawn point facing its spawn heading.
    const float r = loopRadius;
    const Vector3 centre = start_ + right_ * r;
    const Vector3 at = centre + (right_ * -std::cos(angle_) + forward_ * std::sin(angle_)) * r;
    // The heading is the derivative of the position by the angle, so the dummy faces along its
    // path. After a quarter turn it stands at centre + forward_ * r and faces right_.
    const Vector3 heading = right_ * std::sin(angle_) + forward_ * std::cos(angle_);
    ragdoll->dummyRoot->SetPositionAndRotation(at, zk::Quaternion::LookRotation(heading));
}

void ZarvikDummy::ManualFixedUpdate() {
    if (!initialized_ || killed || !ragdoll) return;
    const float dt = zk::Time::fixedDeltaTime();
    // The angle stands still during a swing, so walking resumes from the same point of the circle.
    if (swinging_) {
        swingClock_ += dt;
        if (swingClock_ >= swingSeconds) {
            swinging_ = false;
            walkClock_ = 0;
            ragdoll->Play("Walk", fadeSeconds);
        }
        return;
    }
    walkClock_ += dt;
    // Arc length over radius gives radians: with the defaults 0.9 / 2.2 is about 0.41 rad/s, a lap
    // in some 15 s.
    if (loopRadius > 0) angle_ += walkSpeed / loopRadius * dt;
    PlaceDummy();
    if (swingEvery > 0 && walkClock_ >= swingEvery) {
        swinging_ = true;
        swingClock_ = 0;
        ragdoll->Play("Swing", fadeSeconds);
    }
}

Vector3 ZarvikDummy::HipsTargetForward() const {
    if (ragdoll && ragdoll->dummyRoot) return ragdoll->dummyRoot->forward();
    return HipsForward();
}

void ZarvikDummy::MakeLimp(ActiveRagdollV2Joint& follower) {
    // The flags end the following, and the zero drives take away the joint's own springs.
    follower.useRot = follower.usePos = follower.useScale = false;
    if (zk::ConfigurableJoint* j = follower.joint.get()) {
        j->SetSlerpDrive({0, 0, 0});
        j->SetLinearDrive({0, 0, 0});
        // A limb hangs within its joint's limits, as a dead swordsman's do.
        if (j->connectedBody()) {
            j->SetAngularXMotion(zk::ConfigurableJointMotion::Limited);
            j->SetAngularYMotion(zk::ConfigurableJointMotion::Limited);
            j->SetAngularZMotion(zk::ConfigurableJointMotion::Limited);
        }
    }
}

bool ZarvikDummy::IsLimp(const ActiveRagdollV2Joint& follower) const {
    return std::any_of(limp_.begin(), limp_.end(),
                       [&](const auto& r) { return r.get() == &follower; });
}

void ZarvikDummy::Damage(const ZarvikAttackData& attackData) {
    const RagdollJoint* struck = attackData.toJoint.get();
    if (!struck || !ragdoll) return;
    const zk::Transform& limb = struck->transform();
    for (auto& ref : ragdoll->joints) {
        ActiveRagdollV2Joint* f = ref.get();
        if (!f || IsLimp(*f)) continue;
        // Followers on the struck bone or below it in the hierarchy go limp; the others keep
        // driving.
        if (&f->transform() != &limb && !f->transform().IsChildOf(limb)) continue;
        MakeLimp(*f);
        limp_.emplace_back(f);
    }
}

void ZarvikDummy::SetKilled() {
    if (killed) return;
    // This also ends ManualFixedUpdate, so the dummy root stops where it is.
    killed = true;
    if (!ragdoll) return;
    for (auto& ref : ragdoll->joints) {
        if (!ref || IsLimp(*ref)) continue;
        MakeLimp(*ref);
        limp_.push_back(ref);
    }
}

}  // namespace zarvik
