#include "game/battle/ZarvikCamera.h"

#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

void ZarvikCamera::Init() {
    screenState_ = IntState();
    // The view is anchored on the player's hips: the group's first member
    // (the sword) can swing away or fall away with a cut arm, the body
    // stays where the player is.
    ZarvikLevel* level = Registries::level;
    ZarvikUnit* unit = level && level->player ? level->player->unit.get() : nullptr;
    if (vc && unit && unit->hipsBody) vc->follow = &unit->hipsBody->transform();
}

void ZarvikCamera::ManualUpdate() {
    UpdateScreen(zk::Screen::width(), zk::Screen::height());
}

void ZarvikCamera::UpdateScreen(int width, int height) {
    // The lens is written only when the orientation changes, so anything
    // else that adjusts it in between keeps its value.
    int want = width > height ? ScreenState_Width : ScreenState_Height;
    if (screenState_.IsMain(want)) return;
    screenState_.SetMain(want);
    if (vc) vc->fieldOfView = want == ScreenState_Width ? fovW : fovH;
}

void ZarvikCamera::FixedUpdate() {
    if (!lookAtTarget || !vc) return;
    lookAtTarget->SetRotation(zk::Quaternion::LookRotation(-vc->forward(), zk::Vector3::up()));
}

void ZarvikCamera::Shake(const zk::Vector3& velocity) {
    ZarvikLevel* level = Registries::level;
    if (level && level->camera && level->camera->impulse)
        level->camera->impulse->GenerateImpulse(velocity);
}

ZK_COMPONENT_IMPL(ZarvikCamera)

}  // namespace zarvik
