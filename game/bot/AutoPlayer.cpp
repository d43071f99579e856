#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/app/Main.h"
#include "game/battle/CameraManageer.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

using zk::Vector3;

AutoPlayer::AutoPlayer(zk::InputSystem* input) : input_(input) {}

void AutoPlayer::Press(float x, float y) {
    zk::PlatformEvent e;
    e.kind = zk::PlatformEventKind::PointerDown;
    e.x = x;
    e.y = y;
    e.fromTouch = true;
    input_->PushEvent(e);
    pressed_ = true;
    origin_ = {x, y, 0};
    ++presses_;
}

void AutoPlayer::MoveTo(float x, float y) {
    zk::PlatformEvent e;
    e.kind = zk::PlatformEventKind::PointerMove;
    e.x = x;
    e.y = y;
    e.fromTouch = true;
    input_->PushEvent(e);
}

void AutoPlayer::Release() {
    if (!pressed_) return;
    zk::PlatformEvent e;
    e.kind = zk::PlatformEventKind::PointerUp;
    e.x = origin_.x;
    e.y = origin_.y;
    e.fromTouch = true;
    input_->PushEvent(e);
    pressed_ = false;
}

void AutoPlayer::OnFrameBegin() {
    if (!input_) return;
    const float dt = zk::Time::unscaledDeltaTime();
    ZarvikLevel* level = Main::level;
    ZarvikUnit* me = level && level->player ? level->player->unit.get() : nullptr;
    if (!level || !me || me->killed || !level->loop() ||
        level->levelState() != ZarvikLevel::LevelState_StartLevel) {
        Release();
        return;
    }
    // The nearest enemy that is still standing.
    const Vector3 from = me->HipsPosition();
    ZarvikUnit* target = nullptr;
    float best = 0;
    for (auto& e : level->enemies) {
        if (!e || !e->unit || e->unit->killed || !e->gameObject().activeInHierarchy()) continue;
        const float d = Vector3::Distance(e->unit->HipsPosition(), from);
        if (!target || d < best) {
            target = e->unit.get();
            best = d;
        }
    }
    if (!target) {
        Release();
        return;
    }
    Vector3 toTarget = target->HipsPosition() - from;
    toTarget.y = 0;
    // The stick is read relative to the camera's heading.
    Vector3 camForward = Vector3::forward();
    if (Main::camera && Main::camera->mainCamera)
        camForward = Main::camera->mainCamera->transform().forward();
    camForward.y = 0;
    const Vector3 local =
        zk::Quaternion::Inverse(zk::Quaternion::LookRotation(camForward)) * toTarget.normalized();

    const float w = static_cast<float>(std::max(1, zk::Screen::width()));
    const float h = static_cast<float>(std::max(1, zk::Screen::height()));
    const float reach = 0.18f * std::min(w, h);  // beyond the stick's full deflection

    const bool close = best < swingDistance;
    phaseTime_ += dt;
    if (!close) lifting_ = false;
    if (close) {
        if (lifting_ && phaseTime_ >= liftSeconds) {
            lifting_ = false;
            phaseTime_ = 0;
        } else if (!lifting_ && pressed_ && phaseTime_ >= holdSeconds) {
            lifting_ = true;
            phaseTime_ = 0;
            Release();
            return;
        }
    }
    if (lifting_) return;
    if (!pressed_) {
        Press(0.5f * w, 0.14f * h);
        phaseTime_ = 0;
        return;
    }
    MoveTo(origin_.x + local.x * reach, origin_.y + local.z * reach);
}

}  // namespace zarvik
