#include "game/tools/MeshPaintBrush.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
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
    meshPaint->Paint(texture.ptr, camera->worldToCameraMatrix(), camera->projectionMatrix(),
                     camera->transform().forward());
    paint = false;
}

}  // namespace zarvik
