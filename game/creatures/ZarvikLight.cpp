/*
 * Runs a clock that restarts on each enable and drives the object's light from it, in scaled or
 * unscaled time.
 */
#include "game/creatures/ZarvikLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikLight)

void ZarvikLight::OnEnable() {
    // Starting again from zero lets a reused object flash again.
    time_ = 0;
    if (!light_) light_ = gameObject().GetComponent<zk::Light>();
    if (light_) light_->SetEnabled(true);
}

void ZarvikLight::Update() {
    Step(useUnscaledTime ? zk::Time::unscaledDeltaTime() : zk::Time::deltaTime());
}

void ZarvikLight::Step(float dt) {
    float before = time_;
    time_ += dt;
    if (light_ && before < duration && time_ > duration) light_->SetEnabled(false);
}

}  // namespace zarvik
