#include "game/creatures/ZarvikHorse.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/RagdollJoint.h"
#include "game/input/InputManager.h"
#include "game/ui/UiVirtualStick.h"
#include "game/ui/ZarvikUi.h"

namespace zarvik {

using Motion = zk::ConfigurableJointMotion;
using zk::Quaternion;
using zk::Vector3;

const std::array<const char*, ZarvikHorse::kRoleCount> ZarvikHorse::kRoleNames = {
    "hips",         "chest",        "neck",          "head",          "leftUpperLeg",
    "leftLowerLeg", "leftFoot",     "rightUpperLeg", "rightLowerLeg", "rightFoot",
    "leftUpperArm", "leftLowerArm", "leftHand",      "rightUpperArm", "rightLowerArm",
    "rightHand",    "tail1",        "tail2",         "tail3"};

namespace {

void PlaySe(std::string_view name, float volume, float pitch) {
    if (Registries::sound) Registries::sound->PlaySe(name, volume, pitch, 0);
}

float Frac(float x) {
    return x - std::floor(x);
}

// The rider's seat: each thigh lifted forward and turned out over the barrel,
// the knee bent so the shin hangs along the horse's side (degrees).
constexpr float kSeatThighLift = 72;
constexpr float kSeatThighSplay = 30;
constexpr float kSeatKnee = 78;

// Turns `bone` about the world axis through its own origin (its children go
// with it in the scene tree).
void TurnWorld(zk::Transform* bone, const Quaternion& turn) {
    if (bone) bone->SetRotation((turn * bone->rotation()).normalized());
}

}  // namespace

ZarvikHorse::ZarvikHorse() {
    move.SetMain(static_cast<int>(MoveEnum::Stop));
}

void ZarvikHorse::Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) {
    ZarvikUnit::Init(owner, enemyOwner);
    joints.clear();
    bodies.clear();
    // The horse's own joints: the rider's, under him, are his.
    for (auto* j : gameObject().GetComponentsInChildren<RagdollJoint>()) {
        if (human && j->gameObject().GetComponentInParent<ZarvikHuman>() == human.get()) continue;
        j->target = nullptr;
        for (const auto& t : targets)
            if (t && t->gameObject().name() == j->gameObject().name()) {
                j->target = t.get();
                break;
            }
        j->Init();
        joints.emplace_back(j);
        if (j->rigidbody) bodies.emplace_back(j->rigidbody.get());
    }
    if (!rig) rig.Set(rig.name.empty() ? kDefaultRig : rig.name);
    if (!rig) zk::Log::Error(std::string("[ZarvikHorse.Init] no rig table ") + rig.name);
    rig_.Bind(rig.ptr, kRoleNames, joints);
    zk::Ref<RagdollJoint>* const byRole[kRoleCount] = {
        &hips,         &chest,        &neck,          &head,          &leftUpperLeg,
        &leftLowerLeg, &leftFoot,     &rightUpperLeg, &rightLowerLeg, &rightFoot,
        &leftUpperArm, &leftLowerArm, &leftHand,      &rightUpperArm, &rightLowerArm,
        &rightHand,    &tail1,        &tail2,         &tail3};
    for (int role = 0; role < kRoleCount; ++role) *byRole[role] = rig_.joint(role);
    if (hips) hipsBody = hips->rigidbody.get();

    for (RagdollJoint* j : {chest.get(), neck.get(), head.get()})
        if (j) j->SetJointRotMotion(Motion::Locked);
    if (hips) cameraTarget = &hips->transform();

    // The heading starts as the horse stands, so the first step has one.
    Vector3 facing = moveRoot ? moveRoot->forward() : transform().forward();
    facing.y = 0;
    toRot =
        facing.sqrMagnitude() > 1e-10f ? Quaternion::LookRotation(facing) : Quaternion::identity();

    if (hipsBody) saddleToRider_ = Quaternion::Inverse(hipsBody->rotation()) * toRot;
    if (human) {
        human->rideHorse = true;
        SeatRider();
        human->Init(owner, enemyOwner);
        for (RagdollJoint* shin : {human->leftLowerLeg.get(), human->rightLowerLeg.get()}) {
            if (!shin) continue;
            shin->SetJointPosMotion(Motion::Locked);
            shin->SetJointRotMotion(Motion::Locked);
            // The lock holds the shin to the rider's own thigh; what keeps
            // him in the saddle is the shin held to the horse's back.
            if (hipsBody && !shin->gameObject().GetComponent<zk::FixedJoint>())
                shin->gameObject().AddComponent<zk::FixedJoint>()->SetConnectedBody(hipsBody.get());
        }
        // Horse and rider (his blade included) never touch each other.
        auto* ignore = gameObject().GetComponent<IgnoreCollision>();
        if (!ignore) ignore = gameObject().AddComponent<IgnoreCollision>();
        ignore->colliders1.clear();
        ignore->colliders2.clear();
        for (auto* c : gameObject().GetComponentsInChildren<zk::Collider>(true)) {
            const bool rider = c->gameObject().GetComponentInParent<ZarvikHuman>() == human.get();
            (rider ? ignore->colliders2 : ignore->colliders1).emplace_back(c);
        }
        ignore->SetEnabled(false);
        ignore->SetEnabled(true);
    }
    Stop();
}

void ZarvikHorse::SeatRider() {
    ZarvikHuman* r = human.get();
    if (!r) return;
    // The rider's bones by name, before his own Init binds them: the seat is
    // posed on both skeletons (bodies and targets) before the physics world
    // builds the joints, so their rest is the seat.
    const zk::Transform& frame = r->transform();
    const Vector3 right = frame.right(), forward = frame.forward();
    const RigTable* table = r->rig ? r->rig.ptr.get() : nullptr;
    if (!table) {
        r->rig.Set(r->rig.name.empty() ? ZarvikHuman::kDefaultRig : r->rig.name);
        table = r->rig.ptr.get();
    }
    if (!table) return;
    for (int side = 0; side < 2; ++side) {
        const std::string& thighName = table->BoneOf(side == 0 ? "leftUpperLeg" : "rightUpperLeg");
        const std::string& shinName = table->BoneOf(side == 0 ? "leftLowerLeg" : "rightLowerLeg");
        const float splay = side == 0 ? -kSeatThighSplay : kSeatThighSplay;
        const Quaternion thighTurn =
            Quaternion::AngleAxis(splay, forward) * Quaternion::AngleAxis(-kSeatThighLift, right);
        for (const char* suffix : {"", "_Target"}) {
            zk::Transform* thigh = r->transform().Find(thighName + suffix);
            if (!thigh) {
                // Bones sit at any depth: search the tree.
                for (auto* t : r->gameObject().GetComponentsInChildren<zk::Transform>(true))
                    if (t->gameObject().name() == thighName + suffix) thigh = t;
            }
            if (!thigh) continue;
            TurnWorld(thigh, thighTurn);
            for (int i = 0; i < thigh->childCount(); ++i) {
                zk::Transform* shin = thigh->GetChild(i);
                if (shin->gameObject().name() != shinName + suffix) continue;
                shin->SetLocalRotation(
                    (shin->localRotation() * Quaternion::AngleAxis(kSeatKnee, Vector3::right()))
                        .normalized());
            }
        }
    }
    // The legs' goals would pull the target legs straight again.
    for (TwoBoneIk* ik : r->gameObject().GetComponentsInChildren<TwoBoneIk>(true))
        ik->SetEnabled(false);
}

void ZarvikHorse::UpdateEvent() {
    InputManager* input = Registries::input;
    if (!input) return;
    if (human && (input->justDown || input->justUp)) human->LatchTouchEdge();
    if (input->justDown && !killed) PlaySe("throw_blade", 1, 1);
    if (input->down) {
        Vector3 s{};
        ZarvikLevel* level = Registries::level;
        if (level && level->ui && level->ui->stick) s = level->ui->stick->xz;
        if (s.magnitude() > 0.01f)
            Move(StickToWorld(s));
        else
            Stop();
    }
    if (input->justUp) {
        if (!killed) PlaySe("throw_blade", 1, 1);
        Stop();
    }
}

void ZarvikHorse::Damage(const ZarvikAttackData& attackData) {
    if (human && attackData.toUnit.get() == human.get()) human->Damage(attackData);
}

void ZarvikHorse::Move(const Vector3& direction) {
    if (!move.IsMain(static_cast<int>(MoveEnum::Run)))
        move.SetMain(static_cast<int>(MoveEnum::Run));
    moving = true;
    Vector3 flat = direction;
    flat.y = 0;
    // 40 % of the way toward the stick each frame, from the heading held now.
    if (flat.sqrMagnitude() > 1e-10f)
        toRot = Quaternion::Lerp(toRot, Quaternion::LookRotation(flat), 0.4f).normalized();
    moveSpeed = direction.magnitude();
}

void ZarvikHorse::Stop() {
    moveSpeed = 0;
    moving = false;
    move.SetMain(static_cast<int>(MoveEnum::Stop));
}

void ZarvikHorse::SetKilled() {
    if (killed) return;
    killed = true;
    Stop();
    for (auto& j : joints)
        if (j) j->SetKilled();
}

void ZarvikHorse::ManualFixedUpdate() {
    if (!killed && human && human->killed) SetKilled();
    if (!killed) {
        UpdateRot();
        UpdatePos();
        // Pushed on every physics step of a running frame, not once a frame,
        // and only up to a trot.
        const Vector3 heading = toRot * Vector3::forward();
        if (move.IsMain(static_cast<int>(MoveEnum::Run)) && hipsBody && AnyHoofDown() &&
            Vector3::Dot(hipsBody->velocity(), heading) < trotSpeed * moveSpeed)
            hipsBody->AddForce(heading * (pushAcceleration * moveSpeed),
                               zk::ForceMode::Acceleration);
    }
    if (human) human->ManualFixedUpdate();
}

void ZarvikHorse::UpdateRot() {
    if (moveRoot) moveRoot->SetRotation(toRot);
    // The rider's pose is held in the saddle's frame: with the heading alone
    // his thighs would keep their world angle while the trot rocks the
    // barrel under him, bending his knees and lifting him off the seat.
    if (human && human->moveRoot)
        human->moveRoot->SetRotation(hipsBody ? (hipsBody->rotation() * saddleToRider_).normalized()
                                              : toRot);
}

void ZarvikHorse::UpdatePos() {
    const float dt = zk::Time::fixedDeltaTime();
    move.AddTime(dt * moveSpeed);
    // Two trot cycles a second at full stick; the legs follow one another a
    // quarter and a half cycle apart (the second and fourth in step).
    float phase = zk::Mathf::Clamp01(Frac(2 * move.time()));
    const float offsets[4] = {0, 0.5f, 0.25f, 0.75f};
    for (size_t i = 0; i < 4 && i < iks.size(); ++i) {
        phase = zk::Mathf::Clamp01(Frac(phase + offsets[i]));
        TwoBoneIk* ik = iks[i].get();
        if (!ik || !ik->target || footCurves.size() < 2) continue;
        const float a = footCurves[0].Evaluate(phase), b = footCurves[1].Evaluate(phase);
        // Hind goals hang in a frame like the hips'; front goals in one whose
        // x is up and y forward.
        static constexpr float kSide[4] = {-0.163f, 0.163f, -0.15f, 0.15f};
        const Vector3 local = i < 2 ? Vector3{kSide[i], 0.5f * a - 0.88f, 1.4f * b - 0.4f - 0.678f}
                                    : Vector3{0.5f * a - 1.34f, 1.4f * b - 0.4f + 0.7f, kSide[i]};
        ik->target->SetLocalPosition(local);
        ik->Solve();
    }
    DriveJoints(move.IsMain(static_cast<int>(MoveEnum::Run)));
}

void ZarvikHorse::DriveJoints(bool running) {
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    for (auto& ref : joints) {
        RagdollJoint* j = ref.get();
        if (!j || !j->rigidbody) continue;
        const bool body = j == hips.get() || j == chest.get();
        const bool leg = j == leftUpperLeg.get() || j == rightUpperLeg.get() ||
                         j == leftLowerLeg.get() || j == rightLowerLeg.get() ||
                         j == leftUpperArm.get() || j == leftLowerArm.get() ||
                         j == rightUpperArm.get() || j == rightLowerArm.get();
        const bool tail = j == tail1.get() || j == tail2.get() || j == tail3.get();
        if (body || leg) {
            j->rigidbody->SetMaxAngularVelocity(100);
            j->rigidbody->SetMaxLinearVelocity(kNoLimit);
            j->SetPidPos(0, 0, 0);
            j->pidRotWorld = true;
        }
        if (body) {
            j->SetPidRot(running ? 1000.0f : 10000.0f, 0, 10);
            // Held down twice as hard as gravity pulls: the barrel sits on
            // its legs instead of bouncing on them.
            j->rigidbody->AddForce({0, -9.81f, 0}, zk::ForceMode::Acceleration);
        } else if (leg) {
            j->SetPidRot(running ? 10000.0f : 5000.0f, 0, 10);
        } else if (tail) {
            j->pidRotWorld = true;
            j->SetPidRot(1, 0, 1);
        }
    }
}

bool ZarvikHorse::AnyHoofDown() const {
    for (const auto& f : foots)
        if (f && f->touchCount > 0) return true;
    return false;
}

Vector3 ZarvikHorse::HipsTargetForward() const {
    return toRot * Vector3::forward();
}

Vector3 ZarvikHorse::HipsForward() const {
    if (!hipsBody) return ZarvikUnit::HipsForward();
    Vector3 f = hipsBody->rotation() * Vector3::up();
    f.y = 0;
    return f.sqrMagnitude() > 1e-10f ? f.normalized() : toRot * Vector3::forward();
}

Vector3 ZarvikHorse::RiderSeatOffset() const {
    if (!hipsBody || !human || !human->hipsBody) return {};
    return hipsBody->transform().InverseTransformPoint(human->hipsBody->position());
}

void ZarvikHorse::Update() {
    if (!player) return;
    for (const auto& f : foots) {
        if (!f || !f->se) continue;
        f->se = false;
        PlaySe("walk", zk::Random::Range(0.38f, 0.42f), zk::Random::Range(0.9f, 1.1f));
    }
}

ZK_COMPONENT_IMPL(ZarvikHorse)

}  // namespace zarvik
