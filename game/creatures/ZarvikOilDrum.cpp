/*
 * Turns collision impacts into a single burst. The contact callbacks feed Hit, which compares each
 * impulse with a threshold chosen by who was touched; Explosion then shows the effect, shakes the
 * camera, swaps the drum for its pieces and damages nearby joints. The killed flag lets one burst
 * through until Rearm. Rearm restores what Awake recorded, so Awake has to run before the first
 * burst or sword touch. The player's joints are dealt with before the enemies', and both passes
 * share killedJoints.
 */
#include "game/creatures/ZarvikOilDrum.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/app/CameraManageer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikSword.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikOilDrum)

using zk::Vector3;

namespace {

/// Steps of a contact over which the engine keeps summing its impact.
constexpr int kImpactSteps = 4;

// Gives zero when the points nearly coincide, so a joint or piece at the centre gets no outward
// push instead of a division by almost nothing.
Vector3 Away(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    float len = d.magnitude();
    return len > 0.00001f ? d / len : Vector3::zero();
}

// Nearest first, ties in list order: an insertion sort, in place (a stable
// sort takes a heap buffer, inside the step of the burst).
void SortByDistance(std::vector<zk::Ref<RagdollJoint>>& joints, const Vector3& p) {
    auto distance = [&](const zk::Ref<RagdollJoint>& j) {
        return (j->transform().position() - p).sqrMagnitude();
    };
    // Entries before i are already sorted. With squared distances 1, 9, 4 the last pass lifts out
    // the 4, shifts the 9 up a slot and stops at the 1. Every entry must be non-null, which both
    // callers filter for.
    for (size_t i = 1; i < joints.size(); ++i) {
        zk::Ref<RagdollJoint> joint = std::move(joints[i]);
        const float d = distance(joint);
        size_t k = i;
        for (; k > 0 && distance(joints[k - 1]) > d; --k) joints[k] = std::move(joints[k - 1]);
        joints[k] = std::move(joint);
    }
}

}  // namespace

void ZarvikOilDrum::Awake() {
    // Room for a ragdoll's worth of joints from each side of a crowded field.
    killedJoints.reserve(96);
    renderers_.reserve(16);
    // A sword touch overwrites the live thresholds in Hit, so the starting values are kept here
    // for Rearm.
    authored_ = {explosionImpulse, playerExplosionImpulse, enemyExplosionImpulse};
    pieceRest_.clear();
    if (brokenRoot) {
        std::vector<zk::Rigidbody*> pieces;
        brokenRoot->GetComponentsInChildren<zk::Rigidbody>(pieces, true);
        for (zk::Rigidbody* piece : pieces) {
            const zk::Transform& t = piece->transform();
            // Local poses, so the pieces still fit together if the whole drum has been moved
            // before Rearm.
            pieceRest_.push_back({&piece->transform(), t.localPosition(), t.localRotation()});
        }
        pieces_.reserve(pieces.size());
    }
}

void ZarvikOilDrum::Rearm() {
    killed = false;
    explosionImpulse = authored_.explosion;
    playerExplosionImpulse = authored_.player;
    enemyExplosionImpulse = authored_.enemy;
    young_ = {};
    // Whoever wants enemies spared has to fill this list after Rearm, not before.
    ignoreEnemies.clear();
    killedJoints.clear();
    for (const PieceRest& rest : pieceRest_) {
        if (!rest.piece) continue;
        rest.piece->SetLocalPositionAndRotation(rest.position, rest.rotation);
        if (auto* piece = rest.piece->gameObject().GetComponent<zk::Rigidbody>()) {
            piece->SetVelocity(Vector3::zero());
            piece->SetAngularVelocity(Vector3::zero());
        }
    }
    Init();
    // FlingPieces left the body kinematic; without this the drum would no longer respond to
    // forces.
    if (body) body->SetIsKinematic(false);
}

void ZarvikOilDrum::Init() {
    init = true;
    level = Registries::level;
    body = gameObject().GetComponent<zk::Rigidbody>();
    if (root) root->SetActive(true);
    if (brokenRoot) brokenRoot->SetActive(false);
}

void ZarvikOilDrum::OnCollisionEnter(const zk::Collision& collision) {
    if (!collision.collider) return;
    // The contact takes the first slot that is free or already its own. With every slot taken it
    // still gets the Hit below, but OnCollisionStay will not follow it.
    for (Young& y : young_)
        if (!y.other || y.other == collision.collider) {
            y = {collision.collider, 1};
            break;
        }
    Hit(*collision.collider, collision.impactImpulse.magnitude());
}

void ZarvikOilDrum::OnCollisionStay(const zk::Collision& collision) {
    for (Young& y : young_) {
        if (y.other != collision.collider) continue;
        // Past its first steps a contact's impact no longer grows; a resting
        // drum's old landing must not count against a threshold lowered later.
        if (y.steps >= kImpactSteps) return;
        // OnCollisionEnter counted as step 1, so with kImpactSteps at 4 a contact is tested three
        // more times here. This catches an impact that passes the threshold only as it adds up.
        ++y.steps;
        Hit(*collision.collider, collision.impactImpulse.magnitude());
        return;
    }
}

void ZarvikOilDrum::OnCollisionExit(const zk::Collision& collision) {
    for (Young& y : young_)
        if (y.other == collision.collider) y = {};
}

void ZarvikOilDrum::Hit(zk::Collider& other, float impulse) {
    if (!init) Init();
    if (killed) return;
    zk::GameObject& go = other.gameObject();
    // A sword does not burst the drum by itself: it can only replace all three thresholds, and
    // later tests, including those of contacts still in their first steps, use the new value.
    if (go.GetComponentInParent<ZarvikSword>()) {
        if (useAfterPlayerTouchExplosion) {
            explosionImpulse = afterPlayerTouchExplosion;
            playerExplosionImpulse = afterPlayerTouchExplosion;
            enemyExplosionImpulse = afterPlayerTouchExplosion;
        }
        return;
    }
    // The player is looked up first, so a collider under both a player and an enemy takes the
    // player's threshold. An impulse equal to the threshold leaves the drum whole.
    float threshold = go.GetComponentInParent<ZarvikPlayer>()  ? playerExplosionImpulse
                      : go.GetComponentInParent<ZarvikEnemy>() ? enemyExplosionImpulse
                                                               : explosionImpulse;
    if (impulse > threshold) Explosion();
}

void ZarvikOilDrum::Explosion() {
    if (!init) Init();
    if (killed) return;
    // Set before any damage or callback, so a nested call to Hit or Explosion during the burst
    // returns at once.
    killed = true;
    killedJoints.clear();
    const Vector3 p = transform().position();

    if (Registries::objects) {
        if (zk::GameObject* fx = Registries::objects->SetWorld("NukeConeExplosionFire", p)) {
            static const std::string kSoftParticles = "_SoftParticlesEnabled";
            renderers_.clear();
            fx->GetComponentsInChildren<zk::ParticleSystemRenderer>(renderers_);
            for (auto* r : renderers_)
                if (auto m = r->sharedMaterial()) m->SetFloat(kSoftParticles, 0);
            float s = 1.5f * effectScale;
            fx->transform().SetLocalScale({s, s, s});
            if (auto* audio = fx->GetComponent<zk::AudioSource>())
                audio->SetEnabled(Registries::user ? Registries::user->sound : true);
        }
    }

    // Near explosions shake twice as hard as those 20 m or more away.
    if (Registries::camera && Registries::camera->mainCamera) {
        float d = (Registries::camera->mainCamera->transform().position() - p).magnitude();
        // At 0 m k is 1 and the shake 5; at 10 m they are 0.75 and 3.75; from 20 m on, 0.5 and
        // 2.5.
        float k = 1 - 0.5f * std::min(d / 20, 1.0f);
        ZarvikCamera::Shake({0, 5 * k, 0});
    }

    if (root) root->SetActive(false);
    if (brokenRoot) brokenRoot->SetActive(true);
    FlingPieces();

    ZarvikLevel* lv = level.get();
    ZarvikPlayer* player = lv ? lv->player.get() : nullptr;
    ZarvikUnit* playerUnit = player ? player->unit.get() : nullptr;
    if (playerUnit) {
        for (const auto& j : playerUnit->joints)
            if (j && !j->killed && (j->transform().position() - p).magnitude() < kPlayerRadius)
                killedJoints.push_back(j);
        SortByDistance(killedJoints, p);
        const size_t n = std::min<size_t>(kPlayerJoints, killedJoints.size());
        for (size_t i = 0; i < n; ++i) {
            RagdollJoint* joint = killedJoints[i].get();
            if (!joint) continue;
            ZarvikAttackData hit;
            hit.toUnit = playerUnit;
            hit.toJoint = joint;
            player->Damage(hit);
            // The push fades evenly with distance: half of kPush at half the radius, nothing at
            // its edge.
            float dist = (joint->transform().position() - p).magnitude();
            if (joint->rigidbody)
                joint->rigidbody->AddForce(
                    Away(p, joint->transform().position()) * (kPush * (1 - dist / kPlayerRadius)),
                    zk::ForceMode::Impulse);
        }
    }

    if (lv) {
        for (const auto& enemy : lv->enemies) {
            if (!enemy || !enemy->unit) continue;
            if (std::find(ignoreEnemies.begin(), ignoreEnemies.end(), enemy) != ignoreEnemies.end())
                continue;
            for (const auto& j : enemy->unit->joints)
                if (j && !j->killed && (j->transform().position() - p).magnitude() < kEnemyRadius)
                    killedJoints.push_back(j);
        }
        // The player's joints stay in the list: the nearest three may be his,
        // and those are skipped, so he shields the enemies behind him.
        SortByDistance(killedJoints, p);
        // The cap covers all enemies together, and skipped player joints use it up: with a cap of
        // three and two of the nearest his, at most one enemy joint is hit.
        const size_t n = std::min<size_t>(kEnemyJoints, killedJoints.size());
        for (size_t i = 0; i < n; ++i) {
            RagdollJoint* joint = killedJoints[i].get();
            ZarvikEnemy* owner =
                joint ? joint->gameObject().GetComponentInParent<ZarvikEnemy>() : nullptr;
            if (!owner) continue;
            ZarvikAttackData hit;
            hit.toUnit = owner->unit;
            hit.toJoint = joint;
            owner->Damage(hit);
            // Here the push falls by a quarter of kPush per metre, whatever the radius: 0.75 of it
            // at 1 m, 0.5 at 2 m.
            float dist = (joint->transform().position() - p).magnitude();
            if (joint->rigidbody)
                joint->rigidbody->AddForce(
                    Away(p, joint->transform().position()) * (kPush * (1 - 0.25f * dist)),
                    zk::ForceMode::Impulse);
        }
    }

    // Called last, once damage and pushes are dealt. killedJoints then holds all the candidates
    // that were in reach, not just those hit.
    if (onExplosion) onExplosion(*this);
}

void ZarvikOilDrum::FlingPieces() {
    // The drum's own body stays where it burst, without its shape; the pieces
    // carry its speed and fly outward from its centre.
    Vector3 carried = body ? body->velocity() : Vector3::zero();
    Vector3 centre = body ? body->worldCenterOfMass() : transform().position();
    if (body) body->SetIsKinematic(true);
    // Whatever held the drum (a carrier's grip) lets go of the burst shell.
    for (auto& c : gameObject().components())
        if (auto* joint = dynamic_cast<zk::Joint*>(c.get())) joint->SetEnabled(false);
    if (!brokenRoot) return;
    pieces_.clear();
    brokenRoot->GetComponentsInChildren<zk::Rigidbody>(pieces_);
    for (zk::Rigidbody* piece : pieces_) {
        Vector3 out = Away(centre, piece->transform().position());
        // A piece lying due +X gets (1, 0.8, 0) times pieceSpeed on top of the carried speed, and
        // tumbles at 6 rad/s about -Z. One right at the centre has no outward part, so it only
        // rises, without spin.
        piece->SetVelocity(carried + (out + Vector3{0, 0.8f, 0}) * pieceSpeed);
        piece->SetAngularVelocity(Vector3::Cross(Vector3::up(), out) * 6.0f);
    }
}

}  // namespace zarvik
