#pragma once
// A rig table bound to one unit's ragdoll: the table's role names resolved
// once to the indices the unit's code uses, each role to its RagdollJoint
// (the first joint whose object is named as the role's bone), and the cut
// rules and posture rows compiled to role indices and bit masks, so a
// physics step walks plain arrays and compares no text.
//
// Which roles are cut is the unit's to say, as a mask of role bits (the
// swordsman keeps a list of cut bones; other units read their joints'
// `killed` flags, KilledMask). A role the table or the scene lacks stays
// empty, and the rows that drive it are skipped (a missing part leaves its
// feature out).
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color32.h"
#include "engine/physics/ConfigurableJoint.h"  // the joint motions
#include "engine/physics/Rigidbody.h"
#include "game/tools/RigTable.h"

namespace zarvik {

class RagdollJoint;
class SkinnedMeshWeight;

class RigBinding {
public:
    using Motion = zk::ConfigurableJointMotion;
    using RoleMask = uint64_t;
    static constexpr int kMaxRoles = 64;

    /// Binds `table` for a unit kind whose code names `roleNames` (role i is
    /// roleNames[i]) to the joints under the unit. Table roles the code does
    /// not name are reported once as an error and left out.
    void Bind(std::shared_ptr<const RigTable> table, std::span<const char* const> roleNames,
              const std::vector<zk::Ref<RagdollJoint>>& joints);

    const RigTable* table() const { return table_.get(); }
    int roleCount() const { return static_cast<int>(joints_.size()); }
    RagdollJoint* joint(int role) const;
    /// The role of a bound joint, or -1.
    int RoleOf(const RagdollJoint* joint) const;
    /// The bit of a joint's role; 0 for a joint the binding does not hold.
    RoleMask Bit(const RagdollJoint* joint) const;
    /// The roles whose joints have their `killed` flag set.
    RoleMask KilledMask() const;

    /// True when the table lets the sword cut this joint.
    bool Cuttable(const RagdollJoint* joint) const;
    /// The cut rule of the joint says the unit dies before the part goes.
    bool KillsAtOnce(const RagdollJoint* joint) const;
    /// Applies the re-binding steps of the joint's cut to the mesh, in order.
    void Rebind(SkinnedMeshWeight* weight, const RagdollJoint* joint) const;
    /// True when some kill rule is met by the roles of `cut`.
    bool KilledByCuts(RoleMask cut) const;

    /// The index of a posture by name, or -1.
    int PostureIndex(std::string_view name) const;
    /// Applies to one joint its rows of a posture, in table order, with the
    /// roles of `cut` cut; `follow(joint)` is called for rows that pull the
    /// bone toward its target now. Units walk their joints in scene order
    /// and call this per joint: a change of joint motion or collider reaches
    /// the physics world in that order, which keeps runs repeatable.
    template <class Follow>
    void ApplyPosture(int posture, RagdollJoint* joint, RoleMask cut, Follow&& follow) const {
        if (posture < 0 || posture >= static_cast<int>(postures_.size())) return;
        const int role = RoleOf(joint);
        if (role < 0) return;
        const Posture& p = postures_[static_cast<size_t>(posture)];
        for (uint16_t i : p.byRole[static_cast<size_t>(role)]) {
            const Row& row = p.rows[i];
            if (!ApplyRow(row, (row.intact & cut) == 0, joint)) continue;
            if (row.follow) follow(joint);
            if (row.colliderOff) SwitchOffCollider(joint);
        }
    }

private:
    struct Step {
        zk::Color32 color;       // the region
        const RigRebind* names;  // bones by name, held by the table
    };
    struct Cut {
        int role = -1;
        bool killsAtOnce = false;
        std::vector<Step> steps;
    };
    struct Row {
        int role = -1;
        RoleMask intact = 0;
        bool setMotion = false, setBrokenMotion = false;
        Motion motion = Motion::Free, brokenMotion = Motion::Free;
        bool hasDrive = false, hasPid = false, follow = false, colliderOff = false;
        float drive[3] = {}, pid[3] = {};
    };

    /// Applies the row's settings; true when the row drives (intact).
    static bool ApplyRow(const Row& row, bool intact, RagdollJoint* joint);
    static void SwitchOffCollider(RagdollJoint* joint);
    const Cut* CutOf(const RagdollJoint* joint) const;
    int RoleIndex(std::string_view role) const;
    RoleMask Mask(const std::vector<std::string>& roles) const;

    std::shared_ptr<const RigTable> table_;
    std::span<const char* const> roleNames_;
    std::vector<zk::Ref<RagdollJoint>> joints_;  // by role
    std::vector<Cut> cuts_;
    std::vector<std::vector<RoleMask>> kills_;  // per rule, one mask per group
    struct Posture {
        std::vector<Row> rows;
        std::vector<std::vector<uint16_t>> byRole;  // row indices per role, in table order
    };
    std::vector<Posture> postures_;
};

}  // namespace zarvik
