#include "game/battle/ZarvikPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/audio/VibrationManager.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

namespace {
constexpr float kGravity = 9.81f;  // m/s^2
}

void ZarvikPlayer::Init() {
    // The first enabled unit: a body may carry a second, switched-off unit
    // (the swinging swordsman is the walking one's body with another unit).
    if (!unit)
        for (ZarvikUnit* u : gameObject().GetComponentsInChildren<ZarvikUnit>())
            if (u->enabled()) {
                unit = u;
                break;
            }
    if (unitName.empty()) unitName = "ZarvikHuman";
    if (!unit && Registries::objects) {
        // The pool request names the swordsman whatever unitName says.
        unit = Registries::objects->SetParentLocal<ZarvikUnit>(
            "ZarvikHuman", &transform(), zk::Vector3::zero(), zk::Quaternion::identity());
    }
    if (unit) unit->Init(this, nullptr);
}

void ZarvikPlayer::ManualFixedUpdate() {
    DamageEffect();
    if (unit) unit->ManualFixedUpdate();
}

void ZarvikPlayer::Damage(const ZarvikAttackData& attackData) {
    // Built only when it is written: a hit lands inside a physics step.
    if (zk::Log::devMode()) zk::Log::Editor("[DrovaskPlayer.Damage] " + BodyPartName(attackData));
    if (Registries::vibration) Registries::vibration->Play(0.1f);
    if (unit) unit->Damage(attackData);
    damageState_.SetMain(DamageState_Play);
    if (attackData.toPoint) ZarvikCamera::Shake(zk::Vector3{0, 0.35f, 0});
}

void ZarvikPlayer::DamageEffect() {
    if (!damageState_.IsMain(DamageState_Play)) return;
    // Weightless while the hit plays out; a new hit restarts the second.
    if (unit) unit->AddBodyAcceleration(zk::Vector3{0, kGravity, 0});
    damageState_.AddTime(zk::Time::fixedDeltaTime());
    if (damageState_.time() > 1.0f) damageState_.SetMain(DamageState_Default);
}

ZK_COMPONENT_IMPL(ZarvikPlayer)

}  // namespace zarvik
