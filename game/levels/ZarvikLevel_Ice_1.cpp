/*
 * Runs the sinking ice lake. Update thins the water with time and kills fighters whose hips are
 * too low, FixedUpdate heaves the floes with the density Update last stored, and ManualLateUpdate
 * holds the cameras above the water. StartLevel picks a new sinking time and resets clock and
 * density, so it must run before the level is played. The floes' vertical speed is kept in their
 * Level_Ice_Block, not here.
 */
#include "game/levels/ZarvikLevel_Ice_1.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RagdollJoint.h"
#include "game/levels/Level_Ice_Block.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikLevel_Ice_1)

using zk::Vector3;

// Volume of a spherical cap of height h for radius 1. Half under, h = 1, gives 2 x pi / 3 = 2.09;
// h = 2 gives the whole sphere, 4.19. The clamp matters because the formula would shrink again
// beyond 2.
float ZarvikLevel_Ice_1::SubmergedVolume(float depth) {
    const float h = std::clamp(depth, 0.f, 2.f);
    if (h <= 0) return 0;
    return (3 - h) * h * h * std::numbers::pi_v<float> / 3;
}

// For a duration of 20 s, t = 5 gives 90 - 50 x 0.25 = 77.5. From t = 20 on it stays at 40. A
// duration of zero or less counts as fully sunk, which also avoids the division.
float ZarvikLevel_Ice_1::Density(float t, float duration) {
    const float ratio = duration > 0 ? t / duration : 1;
    if (ratio < 0) return kStartDensity;
    return kStartDensity - kDensityLoss * std::min(ratio, 1.f);
}

void ZarvikLevel_Ice_1::StartLevel() {
    level = Registries::level;
    duration = static_cast<float>(zk::Random::Range(15, 25));
    time = 0;
    waterDensity = kStartDensity;
}

void ZarvikLevel_Ice_1::Update() {
    time += zk::Time::deltaTime();
    waterDensity = Density(time, duration);
    ZarvikLevel* lv = level.get();
    if (!lv) return;
    if (lv->player) Drown(lv->player->unit.get());
    for (const auto& e : lv->enemies)
        if (e) Drown(e->unit.get());
}

void ZarvikLevel_Ice_1::Drown(ZarvikUnit* unit) {
    // The killed test lets the effect play only once per unit, though Update calls this each
    // frame. Hips at exactly -1 m still survive.
    if (!unit || unit->killed || unit->HipsPosition().y >= kKillHeight) return;
    unit->killed = true;
    if (objects && unit->hips)
        objects->SetParentLocal<zk::Transform>("FX_ShardIce_Explosion_01", &unit->hips->transform(),
                                               Vector3::zero());
}

float ZarvikLevel_Ice_1::Buoyancy(float y) const {
    const float g = std::abs(zk::Physics::gravity().y);
    // The + 1 measures from the sphere's lowest point, one radius below its centre. A floe centred
    // on the water line is therefore 1 m deep, or half under.
    return SubmergedVolume(waterLevel - y + 1) * waterDensity * g;
}

void ZarvikLevel_Ice_1::Float(zk::Rigidbody& floe, Level_Ice_Block& block, float load,
                              float h) const {
    // The floor of 1 kg keeps the divisions below from blowing up for a very light body.
    const float m = std::max(floe.mass(), 1.f);
    const float g = std::abs(zk::Physics::gravity().y);
    const Vector3 p = floe.position();
    const float share = SubmergedVolume(waterLevel - p.y + 1) / SubmergedVolume(2);
    float v = block.heaveSpeed;
    // The load is an impulse, so dividing by h makes it a force: 10 N s in a 0.02 s step is 500 N.
    // Unloaded, a fully submerged floe is held up to 4.19 x 90 = 377 kg at first but only 4.19 x
    // 40 = 168 kg at the end; a heavier one keeps sinking.
    v += (Buoyancy(p.y) - m * g - load / h) / m * h;
    // Fully under with a 0.02 s step, the speed is divided by 1 + 0.02 x 12 = 1.24. The divisor
    // never drops below 1, so drag cannot reverse the motion.
    v /= 1 + h * kWaterDrag * share;  // implicit: stable however deep
    block.heaveSpeed = v;
    // Uses the speed just updated, which keeps the bobbing steadier than the old speed would. Only
    // the height changes.
    floe.MovePosition(Vector3(p.x, p.y + v * h, p.z));
}

void ZarvikLevel_Ice_1::FixedUpdate() {
    const float h = zk::Time::fixedDeltaTime();
    for (auto& b : bodies) {
        if (!b) continue;
        auto* block = b->gameObject().GetComponent<Level_Ice_Block>();
        // A body without a Level_Ice_Block has nowhere to keep its heave speed and is not moved.
        if (!block) continue;
        Float(*b, *block, block->TakeLoad(), h);
    }
}

void ZarvikLevel_Ice_1::ManualLateUpdate() {
    // The rig places the main camera after the frame updates; its floor keeps
    // that pose (and the rig's own) above the water.
    ZarvikLevel* lv = level.get();
    if (!lv || !lv->camera || !lv->camera->vc) return;
    zk::VirtualCamera& vc = *lv->camera->vc;
    vc.minHeight = kCameraFloor;
    Vector3 p = vc.transform().position();
    if (p.y < kCameraFloor) vc.transform().SetPosition(Vector3(p.x, kCameraFloor, p.z));
    if (zk::Camera* main = zk::Camera::main()) {
        Vector3 m = main->transform().position();
        if (m.y < kCameraFloor) main->transform().SetPosition(Vector3(m.x, kCameraFloor, m.z));
    }
}

}  // namespace zarvik
