#include "game/tools/MeshPaintBrush.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/input/InputManager.h"
#include "game/tools/MeshPaint.h"

namespace zarvik {

ZK_COMPONENT_IMPL(MeshPaintBrush)

void MeshPaintBrush::Update() {
    if (!Registries::input || !Registries::input->down || !Registries::camera) return;
    const zk::Ray ray = Registries::camera->GetRay();
    transform().SetPositionAndRotation(ray.origin, zk::Quaternion::LookRotation(ray.direction));
    PaintNow();
}

void MeshPaintBrush::PaintNow() {
    if (!meshPaint || !camera) return;
    // The projector never draws; a square target of its own only gives it
    // the brush image's square shape whatever the screen's.
    if (!camera->targetTexture)
        camera->targetTexture = std::make_shared<zk::RenderTexture>(1, 1, 0);
    meshPaint->Paint(texture.ptr, camera->worldToCameraMatrix(), camera->projectionMatrix(),
                     camera->transform().forward());
    paint = false;
}

}  // namespace zarvik
