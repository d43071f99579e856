/*
 * Turns three bodies by torque toward rotations derived from the eye root, `openRotX` and the
 * target. The blink routine only writes `openRotX`; FixedUpdate reads it and lets the controllers
 * move the lids, so a change shows as motion over several steps. Init must run before ManualUpdate
 * has a routine to advance, and SetKill takes that routine away again.
 */
#include "game/human/ZarvikEye2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikLevel.h"
#include "game/human/PidRot.h"

namespace zarvik {

using zk::Quaternion;
using zk::Vector3;

void ZarvikEye2::Init(zk::Rigidbody* connectedBody) {
    level_ = Registries::level;
    // The eye is placed on the head before this call; its bodies hang from
    // the head from here on, whatever pose the pooled copy had before.
    if (connectedBody) {
        for (zk::Rigidbody* b : {upJoint.get(), downJoint.get(), whiteJoint.get()}) {
            if (!b) continue;
            if (auto* j = b->gameObject().GetComponent<zk::ConfigurableJoint>())
                j->SetConnectedBody(connectedBody);
        }
    }
    // Replaces a routine left from an earlier use, so a reused eye starts its blink cycle from the
    // beginning.
    coBlink_.emplace(CoBlink(), true);
}

Routine ZarvikEye2::CoBlink() {
    for (;;) {
        openRotX = zk::Random::Range(45.0f, 90.0f);
        openDuration_ = static_cast<float>(zk::Random::Range(1, 3));
        float elapsed = 0;
        // Reads the member on each pass, so SetOpenDuration can lengthen or shorten a wait that is
        // already running.
        while (openDuration_ > elapsed) {
            elapsed += zk::Time::deltaTime();
            co_yield nullptr;
        }
        openRotX = 0;
        co_yield 0.2f;
    }
}

void ZarvikEye2::ManualUpdate() {
    if (coBlink_) coBlink_->MoveNext();
}

void ZarvikEye2::SetKill() {
    // Must go first: a routine still being stepped would overwrite the wide-open angle set below.
    coBlink_.reset();
    if (Registries::camera && Registries::camera->mainCamera)
        target_ = &Registries::camera->mainCamera->transform();
    if (blackTrans) blackTrans->SetLocalScale({0.5f, 1, 0.5f});
    openRotX = 90;
    if (upJoint) upJoint->gameObject().SetActive(false);
}

void ZarvikEye2::FixedUpdate() {
    const float dt = zk::Time::fixedDeltaTime();
    const Quaternion r = transform().rotation();
    if (upJoint && upPid && upJoint->gameObject().activeInHierarchy()) {
        // The lids pitch away from a shared -90: at openRotX = 60 the upper goal is -150 and the
        // lower -30, while at 0 both are -90 and the lids meet.
        const Quaternion goal = r * Quaternion::Euler(-90 - openRotX, openRotY, 0);
        upJoint->AddTorque(upPid->ManualUpdate(upJoint->transform().rotation(), goal, dt, 1));
    }
    if (downJoint && downPid) {
        const Quaternion goal = r * Quaternion::Euler(openRotX - 90, openRotY, 0);
        downJoint->AddTorque(downPid->ManualUpdate(downJoint->rotation(), goal, dt, 1));
    }
    if (target_ && whiteJoint && whitePid) {
        const Quaternion goal =
            Quaternion::LookRotation(target_->position() - whiteJoint->position()) *
            Quaternion::Euler(-90, 0, 0);
        whiteJoint->AddTorque(whitePid->ManualUpdate(whiteJoint->rotation(), goal, dt, 1));
    }
}

ZK_COMPONENT_IMPL(ZarvikEye2)

}  // namespace zarvik
