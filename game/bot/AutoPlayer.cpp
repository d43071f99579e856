#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/creatures/ZarvikDinosaur.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/creatures/ZarvikMissile.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHumanSwing.h"
#include "game/levels/Level_Ice_Block.h"
#include "game/levels/ZarvikJumpFloor.h"
#include "game/levels/ZarvikLevel_Ice_1.h"
#include "game/ui/UiButton.h"
#include "game/ui/ZarvikUi.h"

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

void AutoPlayer::FindHazards(ZarvikLevel* level) {
    if (level == hazardsOf_.get()) return;
    hazardsOf_ = level;
    drums_.clear();
    missiles_.clear();
    gorillas_.clear();
    pads_.clear();
    stuckTime_ = detourTime_ = 0;
    homeFloe_ = nullptr;
    standing_ = -1;
    idleTime_ = 0;
    tappingRetry_ = false;
    if (!level) return;
    std::vector<ZarvikJumpFloor*> pads;
    level->gameObject().GetComponentsInChildren<ZarvikJumpFloor>(pads, true);
    for (ZarvikJumpFloor* p : pads) pads_.push_back(p);
    std::vector<ZarvikOilDrum*> drums;
    level->gameObject().GetComponentsInChildren<ZarvikOilDrum>(drums, true);
    std::vector<ZarvikMissile*> missiles;
    level->gameObject().GetComponentsInChildren<ZarvikMissile>(missiles, true);
    for (ZarvikOilDrum* d : drums)
        if (!d->gameObject().GetComponent<ZarvikMissile>()) drums_.push_back(d);
    for (ZarvikMissile* m : missiles) missiles_.push_back(m);
    gorillas_.clear();
    std::vector<ZarvikGorilla*> gorillas;
    level->gameObject().GetComponentsInChildren<ZarvikGorilla>(gorillas, true);
    for (ZarvikGorilla* g : gorillas) gorillas_.push_back(g);
    lake_ = level->gameObject().GetComponentInChildren<ZarvikLevel_Ice_1>(true);
}

Vector3 AutoPlayer::Steer(const Vector3& from, const Vector3& toTarget) {
    const Vector3 want = toTarget.normalized();
    Vector3 dir = want;
    auto flat = [](Vector3 v) {
        v.y = 0;
        return v;
    };
    for (const auto& d : drums_) {
        if (!d || d->killed || !d->gameObject().activeInHierarchy()) continue;
        Vector3 away = flat(from - d->transform().position());
        float dist = away.magnitude();
        if (dist >= drumBerth || dist < 1e-4f) continue;
        away = away / dist;
        // Round it on the side nearer the goal rather than backing off only.
        Vector3 side = Vector3::Cross(Vector3::up(), away);
        if (Vector3::Dot(side, want) < 0) side = -side;
        float k = (drumBerth - dist) / drumBerth;
        dir += away * (2.0f * k) + side * (1.2f * k);
    }
    // A gorilla's drums: step away from where one in flight comes down, give
    // one lying intact the barrel field's berth, and weave across the
    // gorilla's line while it aims, so the drum lands where we were.
    for (const auto& g : gorillas_) {
        if (!g || g->killed) continue;
        for (const auto& d : g->thrownDrums()) {
            if (!d || d->killed || !d->body || !d->gameObject().activeInHierarchy()) continue;
            const Vector3 p = d->body->worldCenterOfMass();
            const Vector3 v = d->body->velocity();
            Vector3 landing = p;
            if (v.sqrMagnitude() > 4.0f) {
                // Where it falls to shoulder height: y + vy t - g t^2 / 2 = 1.
                const float g0 = 9.81f, c = p.y - 1.0f;
                const float t = (v.y + std::sqrt(std::max(0.0f, v.y * v.y + 2 * g0 * c))) / g0;
                landing = p + v * t;
            }
            Vector3 away = flat(from - landing);
            const float dist = away.magnitude();
            const float radius = v.sqrMagnitude() > 4.0f ? flightDodge : drumBerth;
            if (dist >= radius) continue;
            away = dist > 1e-4f ? away / dist : Vector3::Cross(Vector3::up(), want);
            const float k = (radius - dist) / radius;
            dir += away * (3.0f * k);
        }
        // The drum in its hand bursts on us as readily as a thrown one.
        if (const ZarvikOilDrum* held = g->oilDrum.get();
            held && !held->killed && held->gameObject().activeInHierarchy()) {
            Vector3 away = flat(from - held->transform().position());
            const float dist = away.magnitude();
            if (dist < drumBerth && dist > 1e-4f) {
                const float k = (drumBerth - dist) / drumBerth;
                dir += away / dist * (2.0f * k);
            }
        }
        if (g->oilDrum || !g->thrownDrums().empty()) {
            Vector3 line = flat(g->HipsPosition() - from);
            const float dist = line.magnitude();
            if (dist > swingDistance + 1.0f && dist > 1e-4f) {
                Vector3 side = Vector3::Cross(Vector3::up(), line / dist);
                // Always the same way round: each throw aims where we are
                // and lands where we were.
                dir += side * weave;
            }
        }
    }
    for (const auto& m : missiles_) {
        if (!m || !m->gameObject().activeInHierarchy()) continue;
        if (auto* warhead = m->gameObject().GetComponent<ZarvikOilDrum>();
            warhead && warhead->killed)
            continue;
        Vector3 rel = flat(from - m->transform().position());
        float dist = rel.magnitude();
        if (dist >= missileDodge || dist < 1e-4f) continue;
        // Step off its line of flight, to whichever side the goal lies.
        Vector3 heading = flat(m->transform().forward()).normalized();
        Vector3 side = Vector3::Cross(Vector3::up(), heading);
        if (Vector3::Dot(side, rel) < 0) side = -side;
        float k = (missileDodge - dist) / missileDodge;
        dir += side * (2.5f * k);
    }
    dir.y = 0;
    return dir.sqrMagnitude() > 1e-6f ? dir.normalized() : want;
}

namespace {

Vector3 Turned(const Vector3& v, float degrees) {
    return zk::Quaternion::Euler(0, degrees, 0) * v;
}

bool GroundAt(const Vector3& p) {
    // From above the fighter's knees, down past the floor's underside.
    return zk::Physics::Raycast(p + Vector3(0, 0.6f, 0), Vector3(0, -1, 0), 3.5f);
}

}  // namespace

Vector3 AutoPlayer::KeepOnGround(const Vector3& from, const Vector3& dir,
                                 const Vector3& toTarget) const {
    if (GroundAt(from + dir * groundProbe)) return dir;
    // A drop ahead: the pad that throws toward the goal, if one does.
    const ZarvikJumpFloor* pad = nullptr;
    float best = 0;
    for (const auto& p : pads_) {
        if (!p || !p->gameObject().activeInHierarchy()) continue;
        Vector3 launch = p->LaunchVelocity();
        launch.y = 0;
        if (Vector3::Dot(launch, toTarget) <= 0) continue;
        const float d = Vector3::Distance(p->transform().position(), from);
        if (!pad || d < best) {
            pad = p.get();
            best = d;
        }
    }
    if (pad) {
        Vector3 to = pad->transform().position() - from;
        to.y = 0;
        if (to.sqrMagnitude() > 1e-4f) return to.normalized();
    }
    for (float turn : {30.f, -30.f, 60.f, -60.f, 90.f, -90.f, 135.f, -135.f}) {
        const Vector3 d = Turned(dir, turn);
        if (GroundAt(from + d * groundProbe)) return d;
    }
    return dir;
}

Vector3 AutoPlayer::Unstick(const Vector3& from, const Vector3& dir, float dt) {
    if (detourTime_ > 0) {
        detourTime_ -= dt;
        if (detourTime_ <= 0) stuckFrom_ = from;
        return Turned(dir, 80 * detourSide_);
    }
    stuckTime_ += dt;
    Vector3 moved = from - stuckFrom_;
    moved.y = 0;
    if (moved.magnitude() >= stuckDistance) {
        stuckFrom_ = from;
        stuckTime_ = 0;
        detours_ = 0;
    } else if (stuckTime_ >= stuckSeconds) {
        // Round the same side until that has failed a few times (a wall).
        if (++detours_ % 4 == 0) detourSide_ = -detourSide_;
        detourTime_ = detourSeconds;
        stuckFrom_ = from;
        stuckTime_ = 0;
    }
    return dir;
}

void AutoPlayer::OnFrameBegin() {
    if (!input_) return;
    const float dt = zk::Time::unscaledDeltaTime();
    ZarvikLevel* level = Registries::level;
    FindHazards(level);
    ZarvikUnit* me = level && level->player ? level->player->unit.get() : nullptr;
    if (!level || !me || me->killed || !level->loop() ||
        level->levelState() != ZarvikLevel::LevelState_StartLevel) {
        Release();
        return;
    }
    // The nearest enemy that is still standing; in a level won at a
    // destination, only one on the way there (ahead, and nearer than it),
    // and the destination itself once none is.
    const Vector3 from = me->HipsPosition();
    const zk::Transform* destination = level->script() ? level->script()->Destination() : nullptr;
    const Vector3 toGoal = destination ? destination->position() - from : Vector3{};
    ZarvikUnit* target = nullptr;
    float best = 0;
    int standing = 0;
    for (auto& e : level->enemies) {
        if (!e || !e->unit || e->unit->killed || !e->gameObject().activeInHierarchy()) continue;
        ++standing;
        const Vector3 rel = e->unit->HipsPosition() - from;
        if (destination && (Vector3::Dot(rel, toGoal) <= 0 || rel.magnitude() > toGoal.magnitude()))
            continue;
        const float d = rel.magnitude();
        if (!target || d < best) {
            target = e->unit.get();
            best = d;
        }
    }
    if (!target && !destination) {
        Release();
        return;
    }
    if (GiveUp(*level, standing, target ? best : toGoal.magnitude(), dt)) return;
    if (dynamic_cast<ZarvikHumanSwing*>(me)) {
        Grapple(*target, dt);
        return;
    }
    // A gorilla's hips sit far behind the head and arms it leads with: close
    // in on its head, nearer than on a swordsman. No enemy left on the way:
    // the destination, never close enough to swing at.
    Vector3 aimAt = target ? target->HipsPosition() : destination->position();
    float swingAt = swingDistance;
    if (!target) best = std::numeric_limits<float>::max();
    if (target && dynamic_cast<ZarvikGorilla*>(target) && target->cameraTarget) {
        aimAt = target->cameraTarget->position();
        best = Vector3::Distance(Vector3(aimAt.x, from.y, aimAt.z), from);
        swingAt = gorillaSwingDistance;
    }
    Vector3 toTarget = aimAt - from;
    toTarget.y = 0;
    // Out of a dinosaur's reach while it charges and lunges; in while it rests.
    if (const auto* dino = dynamic_cast<const ZarvikDinosaur*>(target);
        dino && (dino->run || dino->attack) && best < dinosaurBerth) {
        const Vector3 side = Vector3::Cross(Vector3::up(), toTarget.normalized());
        toTarget = -toTarget.normalized() + side * 0.6f;
    }
    // The stick is read relative to the camera's heading.
    Vector3 camForward = Vector3::forward();
    if (Registries::camera && Registries::camera->mainCamera)
        camForward = Registries::camera->mainCamera->transform().forward();
    camForward.y = 0;
    const bool close = best < swingAt;
    // The lake: only the floe we started on carries us to the end (the
    // others sink under a fighter as the water thins), so keep to it and let
    // the enemies come; cut them as they reach it.
    if (lake_) {
        zk::RaycastHit under;
        zk::Rigidbody* below =
            zk::Physics::Raycast(from, Vector3(0, -1, 0), under, 3.0f) ? under.rigidbody : nullptr;
        if (below && !below->gameObject().GetComponent<Level_Ice_Block>()) below = nullptr;
        if (!homeFloe_) homeFloe_ = below;
        if (homeFloe_ && !close) {
            if (below == homeFloe_.get()) {
                idleTime_ = 0;  // waiting is the plan here, not a lack of headway
                Release();
                return;
            }
            toTarget = homeFloe_->position() - from;
            toTarget.y = 0;
        }
    }
    Vector3 dir = Steer(from, toTarget);
    if (!close) dir = Unstick(from, dir, dt);
    dir = KeepOnGround(from, dir, toTarget);
    const Vector3 local = zk::Quaternion::Inverse(zk::Quaternion::LookRotation(camForward)) * dir;

    const float w = static_cast<float>(std::max(1, zk::Screen::width()));
    const float h = static_cast<float>(std::max(1, zk::Screen::height()));
    const float reach = 0.18f * std::min(w, h);  // beyond the stick's full deflection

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

bool AutoPlayer::GiveUp(ZarvikLevel& level, int standing, float distance, float dt) {
    if (standing != standing_ || distance < closest_ - headwayMetres) {
        standing_ = standing;
        closest_ = distance;
        idleTime_ = 0;
    }
    idleTime_ += dt;
    if (idleTime_ < giveUpSeconds) return false;
    UiButton* retry = level.ui ? level.ui->retryButton.get() : nullptr;
    const auto* rect = retry ? retry->gameObject().GetComponent<zk::RectTransform>() : nullptr;
    if (!rect || !retry->gameObject().activeInHierarchy()) return false;
    if (pressed_) {
        // The drag first; the press after it is the tap, its release the click.
        const bool tapped = tappingRetry_;
        Release();
        if (tapped) zk::Log::Editor("[AutoPlayer.GiveUp] no headway: retry");
        return true;
    }
    // The button's rectangle on a screen-space canvas is in pixels.
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    Press(0.5f * (corners[0].x + corners[2].x), 0.5f * (corners[0].y + corners[2].y));
    tappingRetry_ = true;
    return true;
}

void AutoPlayer::Grapple(ZarvikUnit& target, float dt) {
    phaseTime_ += dt;
    if (pressed_) {
        if (phaseTime_ >= grappleSeconds) {
            Release();
            phaseTime_ = 0;
        }
        return;
    }
    if (phaseTime_ < grappleRestSeconds) return;
    phaseTime_ = 0;
    const float w = static_cast<float>(std::max(1, zk::Screen::width()));
    const float h = static_cast<float>(std::max(1, zk::Screen::height()));
    zk::Camera* cam = Registries::camera ? Registries::camera->mainCamera.get() : nullptr;
    if (cam) {
        const Vector3 s = cam->WorldToScreenPoint(target.HipsPosition() + Vector3{0, 0.25f, 0});
        // Below the HUD's top row, whose buttons take the taps there.
        if (s.z > 0 && s.x > 0.05f * w && s.x < 0.95f * w && s.y > 0.2f * h && s.y < 0.84f * h) {
            Press(s.x, s.y);
            return;
        }
    }
    Press(0.5f * w, 0.8f * h);
}

}  // namespace zarvik
