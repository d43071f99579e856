/*
 * Turns a list of bind-pose bones and a rig table into a live object tree under one root, and
 * hands back pointers so the caller can wire its own unit component. The rig must list every
 * parent before its children, since each bone and target looks up its parent among those already
 * made. `rig`, `parts.bones` and `parts.targets` share one order, so an index found by name serves
 * in all three. Bones come first, then bodies, then the target skeleton, and last the links from
 * joints and leg solvers to the targets, because each stage stores pointers made by an earlier
 * one.
 */
#include "tools/chargen/prefab/CreaturePrefab.h"

#include <algorithm>

#include "game/human/IgnoreCollision.h"
#include "game/human/RagdollJoint.h"
#include "game/human/TwoBoneIk.h"
#include "tools/chargen/prefab/PrefabSteps.h"

namespace chargen {

namespace {

using zk::GameObject;
using zk::Quaternion;
using zk::Vector3;

// Gives -1 for an unknown name, the same value a top bone has as its parent, so callers test the
// result before they index with it.
int IndexOf(const std::vector<RigBone>& rig, const std::string& name) {
    for (size_t i = 0; i < rig.size(); ++i)
        if (rig[i].name == name) return static_cast<int>(i);
    return -1;
}

// The length of a bone: to its first child along its +Y.
float BoneLength(const std::vector<RigBone>& rig, int bone) {
    // Only the first child in rig order counts. The offset to it is turned into the bone's own
    // frame and its y taken, so a sideways part is dropped: an unrotated bone at (0, 1, 0) with a
    // child at (0.1, 1.4, 0) measures 0.4.
    for (size_t i = 0; i < rig.size(); ++i) {
        if (rig[i].parent != bone) continue;
        return (Quaternion::Inverse(rig[bone].rotation) * (rig[i].position - rig[bone].position)).y;
    }
    // A bone without children has nothing to measure, so it gets a fixed length.
    return 0.2f;
}

}  // namespace

CreatureParts BuildCreature(zk::World& world, const std::string& name,
                            const std::vector<RigBone>& rig, const zarvik::RigTable& table,
                            const CreatureOptions& options) {
    CreatureParts parts;
    parts.root = world.CreateGameObject(name);
    GameObject& root = *parts.root;

    // Bones in the bind pose.
    const auto place = [&](GameObject& go, const RigBone& b) {
        if (b.parent < 0) {
            go.transform().SetLocalPositionAndRotation(b.position, b.rotation);
            return;
        }
        // Rig poses share one space for the whole creature, while a child object stores its pose
        // relative to its parent. Undoing the parent's rotation on both the offset and the
        // rotation gives that local pose.
        const RigBone& p = rig[static_cast<size_t>(b.parent)];
        const Quaternion inv = Quaternion::Inverse(p.rotation);
        go.transform().SetLocalPositionAndRotation(inv * (b.position - p.position),
                                                   inv * b.rotation);
    };
    for (const RigBone& b : rig) {
        GameObject& up = b.parent >= 0 ? *parts.bones[static_cast<size_t>(b.parent)] : root;
        GameObject* go = Child(up, b.name);
        place(*go, b);
        parts.bones.push_back(go);
    }

    // Bodies, parents first (a RagdollJoint connects to the one above it).
    std::vector<zk::Collider*> colliders;
    // Walking the rig instead of the table gives the parents-first order whatever the order of the
    // rows; `parts.joints` therefore follows the rig as well. A bone that no row names gets no
    // body.
    for (size_t i = 0; i < rig.size(); ++i) {
        const zarvik::RigBody* body = nullptr;
        for (const zarvik::RigBody& b : table.bodies)
            if (table.BoneOf(b.role) == rig[i].name) body = &b;
        if (!body) continue;
        zarvik::RagdollJoint* rj =
            AddTableBody(*parts.bones[i], *body, BoneLength(rig, static_cast<int>(i)));
        colliders.push_back(rj->collider.get());
        parts.joints.push_back(rj);
    }

    // Target skeleton. The leg chains hang from MoveRoot, which sits under
    // the hips target, so the legs turn with the heading and travel with the
    // hips; the rest only lends its world rotations.
    GameObject* targets = Child(root, "Targets");
    const int hips = IndexOf(rig, table.BoneOf("hips"));
    std::vector<bool> underMoveRoot(rig.size(), false);
    for (const zarvik::RigLeg& leg : table.legs) {
        // Climbs from the upper leg bone to the ancestor directly below the hips and marks that
        // one, so bones between hips and leg move along with the chain. With hips 0, a link bone 1
        // and an upper leg 2, the mark lands on 1.
        int i = IndexOf(rig, table.BoneOf(leg.upper));
        while (i >= 0 && rig[static_cast<size_t>(i)].parent != hips)
            i = rig[static_cast<size_t>(i)].parent;
        if (i >= 0) underMoveRoot[static_cast<size_t>(i)] = true;
    }
    for (size_t i = 0; i < rig.size(); ++i) {
        const RigBone& b = rig[i];
        GameObject* up = targets;
        // MoveRoot exists only once the loop has passed the hips. Only the marked bone is hung
        // from it; the rest of the chain follows through its ordinary parents.
        if (underMoveRoot[i] && parts.moveRoot)
            up = parts.moveRoot;
        else if (b.parent >= 0)
            up = parts.targets[static_cast<size_t>(b.parent)];
        GameObject* t = Child(*up, b.name + "_Target");
        // Set as a world pose, so the extra MoveRoot level needs no conversion of its own.
        t->transform().SetPositionAndRotation(b.position, b.rotation);
        parts.targets.push_back(t);
        if (static_cast<int>(i) == hips) {
            parts.moveRoot = Child(*t, "MoveRoot");
            parts.moveRoot->transform().SetPositionAndRotation(b.position, b.rotation);
        }
    }
    // Runs after all targets are placed: a turn carries the targets below it along, and placing
    // those by world pose afterwards would undo that. The turn is multiplied on the left, so it
    // acts about the parent's axes.
    for (const zarvik::RigTargetTurn& turn : table.targetTurns) {
        const int i = IndexOf(rig, table.BoneOf(turn.role));
        if (i < 0) continue;
        zk::Transform& t = parts.targets[static_cast<size_t>(i)]->transform();
        t.SetLocalRotation(Quaternion::Euler(turn.euler) * t.localRotation());
    }
    for (zarvik::RagdollJoint* rj : parts.joints) {
        const int i = IndexOf(rig, rj->gameObject().name());
        if (i >= 0) rj->target = &parts.targets[static_cast<size_t>(i)]->transform();
    }
    for (const zarvik::RigLeg& leg : table.legs) {
        const int upper = IndexOf(rig, table.BoneOf(leg.upper));
        const int lower = IndexOf(rig, table.BoneOf(leg.lower));
        const int end = IndexOf(rig, table.BoneOf(leg.end));
        // A leg with a bone missing from the rig is skipped, so `parts.legs` can be shorter than
        // `table.legs` and callers should check its size.
        if (upper < 0 || lower < 0 || end < 0 || !parts.moveRoot) continue;
        const std::string& n = rig[static_cast<size_t>(upper)].name;
        GameObject* goal = Child(*parts.moveRoot, n + "_Goal");
        // Goal and hint start from the rig's bind positions, not from the targets, so the target
        // turns above do not shift them.
        goal->transform().SetPosition(rig[static_cast<size_t>(end)].position);
        GameObject* hint = Child(*parts.moveRoot, n + "_Hint");
        hint->transform().SetPosition(rig[static_cast<size_t>(lower)].position + Vector3{0, 0, 1});
        GameObject& upperTarget = *parts.targets[static_cast<size_t>(upper)];
        auto* ik = upperTarget.AddComponent<zarvik::TwoBoneIk>();
        ik->bone1 = &upperTarget.transform();
        ik->bone2 = &parts.targets[static_cast<size_t>(lower)]->transform();
        ik->boneEnd = &parts.targets[static_cast<size_t>(end)]->transform();
        ik->hint = &hint->transform();
        ik->target = &goal->transform();
        parts.legs.push_back(ik);
    }

    // The creature's own parts never collide while it lives.
    parts.ignore = IgnoreAmong(root, colliders);
    // The collider lists are filled even when this starts disabled, so enabling it later needs no
    // further setup.
    parts.ignore->SetEnabled(options.ignoreCollisionsOn);

    // Without a mesh `parts.weight` stays null. `body.regions` only points into the caller's
    // table, which is read before this function returns.
    if (!options.mesh.empty()) {
        SkinnedBody body;
        body.mesh = options.mesh;
        body.materials = options.materials;
        if (hips >= 0) body.rootBone = &parts.bones[static_cast<size_t>(hips)]->transform();
        body.boundsSize = {10, 10, 10};
        body.regions = &table.regions;
        body.tool = "creatureprefab";
        parts.weight = AddSkinnedBody(root, body);
    }
    return parts;
}

}  // namespace chargen
