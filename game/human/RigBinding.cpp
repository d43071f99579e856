/*
 * Compiles a rig table's text into role indices and bit masks, then answers a unit's questions
 * about cuts, kills and postures from them. Bind comes first: it sets the role names and joints
 * that the lookups read, and builds the cut, kill and posture lists with them. A query about a
 * joint first finds its role by pointer, then the rule stored under that role. The set of cut
 * roles is passed in by the caller and not remembered here.
 */
#include "game/human/RigBinding.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"

namespace zarvik {

namespace {

// An unknown or empty word leaves `out` untouched and returns false, which Bind stores in the row
// as "do not set this motion".
bool ParseMotion(const std::string& text, RigBinding::Motion& out) {
    if (text == "Locked")
        out = RigBinding::Motion::Locked;
    else if (text == "Limited")
        out = RigBinding::Motion::Limited;
    else if (text == "Free")
        out = RigBinding::Motion::Free;
    else
        return false;
    return true;
}

}  // namespace

int RigBinding::RoleIndex(std::string_view role) const {
    for (size_t i = 0; i < roleNames_.size(); ++i)
        if (role == roleNames_[i]) return static_cast<int>(i);
    return -1;
}

// Unknown names add no bit and raise no error. Roles at indices 0 and 3 give 1 + 8 = 9.
RigBinding::RoleMask RigBinding::Mask(const std::vector<std::string>& roles) const {
    RoleMask mask = 0;
    for (const std::string& r : roles) {
        const int i = RoleIndex(r);
        if (i >= 0) mask |= RoleMask{1} << i;
    }
    return mask;
}

void RigBinding::Bind(std::shared_ptr<const RigTable> table, std::span<const char* const> roleNames,
                      const std::vector<zk::Ref<RagdollJoint>>& joints) {
    table_ = std::move(table);
    // A mask has one bit per role, so names past the 64th are dropped; a shift by 64 or more would
    // be undefined. The span is only a view: the caller's name array must outlive the binding.
    roleNames_ = roleNames.size() <= kMaxRoles ? roleNames : roleNames.first(kMaxRoles);
    joints_.assign(roleNames_.size(), {});
    cuts_.clear();
    kills_.clear();
    postures_.clear();
    if (!table_) return;
    const std::string source = "[RigBinding.Bind] " + table_->name + ": ";

    for (const RigRole& r : table_->roles) {
        const int role = RoleIndex(r.role);
        if (role < 0) {
            zk::Log::Error(source + "no role \"" + r.role + "\" in this kind of unit");
            continue;
        }
        for (const auto& j : joints) {
            if (j && j->gameObject().name() == r.bone) {
                joints_[static_cast<size_t>(role)] = j;
                break;
            }
        }
    }
    for (const RigCut& c : table_->cuts) {
        Cut cut;
        cut.role = RoleIndex(c.role);
        cut.killsAtOnce = c.killsAtOnce;
        if (cut.role < 0) continue;
        for (const RigRebind& step : c.rebind) {
            zk::Color32 color;
            if (!table_->RegionColor(step.region, color)) {
                zk::Log::Error(source + "the cut of " + c.role + " names no region \"" +
                               step.region + "\"");
                continue;
            }
            // The step points into the table's own entry, which stays alive because `table_`
            // shares ownership of the table.
            cut.steps.push_back({color, &step});
        }
        cuts_.push_back(std::move(cut));
    }
    for (const RigKillRule& rule : table_->kills) {
        std::vector<RoleMask> groups;
        for (const auto& g : rule.groups) groups.push_back(Mask(g));
        kills_.push_back(std::move(groups));
    }
    for (const RigPosture& p : table_->postures) {
        Posture posture;
        posture.byRole.resize(roleNames_.size());
        for (const RigPostureRow& r : p.rows) {
            Row row;
            row.role = RoleIndex(r.role);
            if (row.role < 0) continue;
            row.intact = Mask(r.intact);
            row.setMotion = ParseMotion(r.motion, row.motion);
            row.setBrokenMotion = ParseMotion(r.brokenMotion, row.brokenMotion);
            // A drive or pid counts only with exactly three numbers; with any other length the row
            // leaves that setting of the joint alone.
            row.hasDrive = r.drive.size() == 3;
            row.hasPid = r.pid.size() == 3;
            for (size_t k = 0; k < 3; ++k) {
                if (row.hasDrive) row.drive[k] = r.drive[k];
                if (row.hasPid) row.pid[k] = r.pid[k];
            }
            row.follow = r.follow;
            row.colliderOff = r.colliderOff;
            // Indices stay valid while `rows` grows, where pointers would not. Sixteen bits cover
            // rows 0 to 65535.
            posture.byRole[static_cast<size_t>(row.role)].push_back(
                static_cast<uint16_t>(posture.rows.size()));
            posture.rows.push_back(row);
        }
        postures_.push_back(std::move(posture));
    }
}

RagdollJoint* RigBinding::joint(int role) const {
    if (role < 0 || role >= static_cast<int>(joints_.size())) return nullptr;
    return joints_[static_cast<size_t>(role)].get();
}

int RigBinding::RoleOf(const RagdollJoint* j) const {
    // Without this check a null joint would match the first role whose slot is empty.
    if (!j) return -1;
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].get() == j) return static_cast<int>(i);
    return -1;
}

RigBinding::RoleMask RigBinding::Bit(const RagdollJoint* j) const {
    const int role = RoleOf(j);
    return role < 0 ? 0 : RoleMask{1} << role;
}

RigBinding::RoleMask RigBinding::KilledMask() const {
    RoleMask mask = 0;
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i] && joints_[i]->killed) mask |= RoleMask{1} << i;
    return mask;
}

const RigBinding::Cut* RigBinding::CutOf(const RagdollJoint* j) const {
    const int role = RoleOf(j);
    if (role < 0) return nullptr;
    // If the table lists two cuts for one role, the first one counts.
    for (const Cut& c : cuts_)
        if (c.role == role) return &c;
    return nullptr;
}

bool RigBinding::Cuttable(const RagdollJoint* j) const {
    return CutOf(j) != nullptr;
}

bool RigBinding::KillsAtOnce(const RagdollJoint* j) const {
    const Cut* c = CutOf(j);
    return c && c->killsAtOnce;
}

void RigBinding::Rebind(SkinnedMeshWeight* weight, const RagdollJoint* j) const {
    const Cut* c = CutOf(j);
    if (!weight || !c) return;
    // Order matters: a vertex that one step moves to a new bone can be moved on by a later step.
    for (const Step& s : c->steps) weight->Replace(s.color, s.names->from, s.names->to);
}

// A rule is met when each of its groups shares a bit with `cut`. Groups 0b0011 and 0b0100 are met
// by cut 0b0101, but not by 0b0001, which misses the second. A rule without groups, or with a
// group of only unknown roles, is never met.
bool RigBinding::KilledByCuts(RoleMask cut) const {
    for (const auto& groups : kills_) {
        // A group is met when one of its roles is cut.
        bool all = !groups.empty();
        for (RoleMask g : groups) all = all && (g & cut) != 0;
        if (all) return true;
    }
    return false;
}

// The index also fits `postures_`, because Bind adds one posture per table entry in the same
// order, even when it drops some of the rows.
int RigBinding::PostureIndex(std::string_view name) const {
    if (!table_) return -1;
    for (size_t i = 0; i < table_->postures.size(); ++i)
        if (table_->postures[i].name == name) return static_cast<int>(i);
    return -1;
}

// Once a needed role is cut, a row can change only the rotation motion. The false result makes
// ApplyPosture skip the row's follow and collider switch too.
bool RigBinding::ApplyRow(const Row& row, bool intact, RagdollJoint* j) {
    if (!intact) {
        if (row.setBrokenMotion) j->SetJointRotMotion(row.brokenMotion);
        return false;
    }
    if (row.setMotion) j->SetJointRotMotion(row.motion);
    if (row.hasDrive) j->SetJointRotDrive(row.drive[0], row.drive[1], row.drive[2]);
    if (row.hasPid) j->SetPidRot(row.pid[0], row.pid[1], row.pid[2]);
    return true;
}

void RigBinding::SwitchOffCollider(RagdollJoint* j) {
    if (j->collider && j->collider->enabled()) j->collider->SetEnabled(false);
}

}  // namespace zarvik
