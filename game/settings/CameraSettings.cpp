/*
 * Writes a scene's lens values, pose and sky to the camera, and puts the lens values back on
 * disable. Start calls Set, which hands the camera's previous values to a claim shared by all
 * instances before overwriting them. OnDisable restores only when the claim returns a state.
 */
#include "game/settings/CameraSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Skybox.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/settings/SettingsClaim.h"

namespace zarvik {

ZK_COMPONENT_IMPL(CameraSettings)

namespace {
SettingsClaim<CameraSettings::State>& Claim() {
    static SettingsClaim<CameraSettings::State> claim;
    return claim;
}
}  // namespace

bool CameraSettings::Set() {
    zk::Camera* camera = zk::Camera::main();
    CameraManageer* manager = Registries::camera;
    // The camera service's own camera is the fallback when the engine has no main camera;
    // OnDisable searches in the same order.
    if (!camera && manager) camera = manager->mainCamera.get();
    if (!camera) {
        zk::Log::Editor("[CameraSettings.Set] no camera");
        return false;
    }
    if (manager && manager->skybox && customSkybox.ptr)
        manager->skybox->SetMaterial(customSkybox.ptr);
    // Equal planes are refused too, since they leave no depth range. The field of view and pose
    // are still applied below.
    if (nearClip >= farClip) {
        zk::Log::Error("[CameraSettings.Set] nearClip " + std::to_string(nearClip) +
                       " is not nearer than farClip " + std::to_string(farClip) + " on " +
                       gameObject().name() + "; keeping the camera's clip planes");
    }
    // Must come before the writes below, or the saved state would hold this component's own
    // values.
    Claim().Take(this, State{camera->fieldOfView, camera->nearClipPlane, camera->farClipPlane});
    camera->fieldOfView = fov;
    camera->transform().SetPosition(transform().position());
    camera->transform().SetRotation(transform().rotation());
    if (nearClip < farClip) {
        camera->nearClipPlane = nearClip;
        camera->farClipPlane = farClip;
    }
    return true;
}

void CameraSettings::OnValidate() {
    if (onValidate) Set();
}

void CameraSettings::Start() {
    Set();
}

void CameraSettings::OnDisable() {
    const State* before = Claim().Release(this);
    if (!before) return;
    zk::Camera* camera = zk::Camera::main();
    if (!camera && Registries::camera) camera = Registries::camera->mainCamera.get();
    // The camera may already be gone at this point, and then there is nothing to restore.
    if (!camera) return;
    camera->fieldOfView = before->fov;
    camera->nearClipPlane = before->nearClip;
    camera->farClipPlane = before->farClip;
}

}  // namespace zarvik
