/*
 * Samples the pointer through an endless coroutine that Update moves on once a frame. CoRecord is
 * held in co_ and appends to inputs; since it never finishes, co_ stays set and a later press of
 * Space changes nothing.
 */
#include "game/input/InputRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"

namespace zarvik {

void InputRecorder::StartRecording() {
    if (co_) return;
    co_ = std::make_unique<ManualCoroutine>(CoRecord(), true);
}

void InputRecorder::Update() {
    // Without dev mode a recording is not moved on either.
    if (!zk::Log::devMode()) return;
    bool started = false;
    if (!co_ && zk::Input::GetKeyDown(zk::KeyCode::Space)) {
        StartRecording();
        started = true;
    }
    // The frame that started the recording already took its first sample.
    if (co_ && !started) co_->MoveNext();
}

Routine InputRecorder::CoRecord() {
    float elapsed = 0;
    while (true) {
        // The time is added before sampling, so the first entry carries its frame's delta, not 0.
        elapsed += zk::Time::deltaTime();
        // Without a camera or a hit the sample keeps the origin.
        zk::Vector3 point = zk::Vector3::zero();
        if (Registries::camera && Registries::camera->mainCamera) {
            zk::Ray ray = Registries::camera->GetRay();
            zk::RaycastHit hit;
            if (zk::Physics::Raycast(ray.origin, ray.direction, hit)) point = hit.point;
        }
        inputs.push_back({elapsed, point, zk::Input::GetMouseButton(0)});
        co_yield nullptr;
    }
}

ZK_COMPONENT_IMPL(InputRecorder)

}  // namespace zarvik
