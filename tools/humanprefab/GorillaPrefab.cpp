#include "tools/humanprefab/GorillaPrefab.h"

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/creatures/GorillaPose.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/tools/AimShoot.h"
#include "game/tools/RigTable.h"
#include "tools/chargen/prefab/PrefabSteps.h"

namespace humanprefab {

using chargen::Child;
using chargen::Find;
using chargen::SetFields;
using zk::GameObject;
using zk::Quaternion;
using zk::Transform;
using zk::Vector3;

namespace {

constexpr const char* kTargetSuffix = "_Target";
constexpr const char* kOffsetSuffix = "_Offset";

// The local target a pose row writes for the bone of `role`; identity for a
// bone whose target the pose leaves alone.
Quaternion IdleTarget(const std::string& role) {
    for (const auto& row : zarvik::kGorillaIdlePose)
        if (role == zarvik::kGorillaRoleNames[static_cast<size_t>(row.role)] && row.setTarget)
            return Quaternion::Euler(row.x, row.y, row.z);
    return Quaternion::identity();
}

// The role a bone plays in the table; empty for none.
std::string RoleOf(const zarvik::RigTable& table, const std::string& bone) {
    for (const auto& r : table.roles)
        if (r.bone == bone) return r.role;
    return {};
}

zk::AnimationCurve Flat(float value) {
    zk::AnimationCurve c;
    c.AddKey(0.0f, value);
    c.AddKey(1.0f, value);
    return c;
}

}  // namespace

GameObject* BuildGorilla(zk::World& world, const std::vector<RigBone>& rig,
                         const std::filesystem::path& tableFile) {
    zarvik::RigTable table;
    std::ifstream in(tableFile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (rig.empty() || !zarvik::RigTable::FromJson(text, tableFile.string(), table)) return nullptr;
    GameObject* root = world.CreateGameObject("ZarvikGorilla");
    GameObject& gorilla = *root;
    auto* unit = gorilla.AddComponent<zarvik::ZarvikGorilla>();

    // Physical skeleton, bound in the stance: a body per table row, parents
    // first. The hips row has no joint: the gorilla's forces hold them.
    std::vector<GameObject*> bones = BuildRig(rig, gorilla);
    for (size_t i = 0; i < rig.size(); ++i) {
        const std::string role = RoleOf(table, rig[i].name);
        for (const zarvik::RigBody& spec : table.bodies)
            if (!role.empty() && spec.role == role)
                chargen::AddTableBody(*bones[i], spec, spec.length);
    }

    // Target skeleton: MoveRoot at the hips, and for every bone an offset
    // node holding (stance local rotation) x (pose target)^-1 above the
    // target bone, so writing the pose target gives the stance back.
    GameObject* moveRoot = Child(gorilla, "MoveRoot");
    Transform* hips = Find(gorilla, "Root_M");
    if (hips) moveRoot->transform().SetPosition(hips->position());
    unit->moveRoot = &moveRoot->transform();
    std::map<int, GameObject*> targets;
    for (size_t i = 0; i < rig.size(); ++i) {
        const RigBone& b = rig[i];
        GameObject& up = b.parent >= 0 ? *targets[b.parent] : *moveRoot;
        GameObject* offset = Child(up, b.name + kOffsetSuffix);
        const Quaternion pose = IdleTarget(RoleOf(table, b.name));
        // The hips' offset starts at MoveRoot, which follows the hips.
        const Vector3 at = b.parent >= 0 ? b.localPosition : Vector3::zero();
        offset->transform().SetLocalPositionAndRotation(
            at, (b.localRotation * Quaternion::Inverse(pose)).normalized());
        GameObject* target = Child(*offset, b.name + kTargetSuffix);
        target->transform().SetLocalPositionAndRotation(Vector3::zero(), pose);
        targets[static_cast<int>(i)] = target;
        if (auto* rj = bones[i]->GetComponent<zarvik::RagdollJoint>())
            rj->target = &target->transform();
    }

    // Foot goals and leg solvers. The pose rows set the leg targets every
    // physics step, so the solvers stay switched off: the gorilla only moves
    // their goals.
    unit->footY = Flat(0.0f);
    unit->footZ = Flat(0.5f);
    for (int side = 0; side < 2; ++side) {
        const std::string s = side == 0 ? "_L" : "_R";
        Transform* up = Find(*moveRoot, "Hip" + s + kTargetSuffix);
        Transform* low = Find(*moveRoot, "Knee" + s + kTargetSuffix);
        if (!up || !low) continue;
        GameObject* end = Child(low->gameObject(), "Foot" + s + kTargetSuffix);
        end->transform().SetPosition(low->position() + low->rotation() * Vector3(0, 0.45f, 0));
        GameObject* goal = Child(*moveRoot, "FootGoal" + s);
        GameObject* hint = Child(*moveRoot, "KneeHint" + s);
        hint->transform().SetPosition(low->position() + Vector3{0, 0, 1});
        auto* ik = up->gameObject().AddComponent<zarvik::TwoBoneIk>();
        ik->bone1 = up;
        ik->bone2 = low;
        ik->boneEnd = &end->transform();
        ik->hint = &hint->transform();
        ik->target = &goal->transform();
        ik->SetEnabled(false);
        (side == 0 ? unit->leftLegIk : unit->rightLegIk) = ik;
    }

    // The aim solver sits where the held drum's centre will be.
    if (Transform* hand = Find(gorilla, "Wrist_R")) {
        using G = zarvik::ZarvikGorilla;
        const Quaternion turn = Quaternion::Euler(G::kDrumInHandEuler[0], G::kDrumInHandEuler[1],
                                                  G::kDrumInHandEuler[2]);
        const Vector3 at = Vector3(G::kDrumInHand[0], G::kDrumInHand[1], G::kDrumInHand[2]) +
                           turn * Vector3(0, 0.44f, 0);
        GameObject* aim = Child(hand->gameObject(), "AimShoot");
        aim->transform().SetLocalPosition(at);
        unit->aimShoot = aim->AddComponent<zarvik::AimShoot>();
    }

    // Skinned body.
    chargen::SkinnedBody skin;
    skin.mesh = "Characters/Gorilla";
    skin.materials = {"Materials/GorillaFur", "Materials/GorillaFur"};
    skin.rootBone = hips;
    skin.boundsSize = {4, 4, 4};
    skin.regions = &table.regions;
    skin.tool = "humanprefab";
    unit->weight = chargen::AddSkinnedBody(gorilla, skin);
    SetFields(*unit, {{"rig", "Characters/GorillaRig"},
                      {"defaultMaterial", "Materials/GorillaFur"},
                      {"damageMaterial", "Materials/Wound"}});
    return root;
}

}  // namespace humanprefab
