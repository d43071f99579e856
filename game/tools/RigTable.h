#pragma once
// A creature's rig as data, one table per kind of unit: which bone of the
// scene plays each role the unit's code names (bones by role, an indexed
// table as ragdoll part arrays are), the colour regions of its skinned mesh,
// what a cut of each role re-binds and which cuts kill, and posture rows
// (per role: joint motion, drive and controller gains, and the roles that
// must still be whole for the row to drive). The build step of a creature
// also reads the bodies, leg solvers, target-skeleton turns and eyes.
//
// The tables are written by tools/chargen next to the mesh they describe and
// read at run time through Assets ("Characters/HumanRig"). Only plain data
// lives here (zk_core for the field lists), so the generator writes exactly
// the form the game reads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"

namespace zarvik {

/// The scene bone (object name) that plays a role of the unit's code.
struct RigRole {
    std::string role;
    std::string bone;
    template <class V>
    void Fields(V& v) {
        v("role", role);
        v("bone", bone);
    }
};

/// A region of the skinned mesh: the vertex colour that names it.
struct RigRegion {
    std::string name;
    zk::Color32 color;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("color", color);
    }
};

/// Within one region, the vertices bound to bone `from` move to bone `to`.
struct RigRebind {
    std::string region;
    std::string from, to;
    template <class V>
    void Fields(V& v) {
        v("region", region);
        v("from", from);
        v("to", to);
    }
};

/// A role the sword can cut, and the re-binding steps of its cut, in order.
struct RigCut {
    std::string role;
    std::vector<RigRebind> rebind;
    bool killsAtOnce = false;  ///< the unit dies before the part is let go
    template <class V>
    void Fields(V& v) {
        v("role", role);
        v("rebind", rebind);
        v("killsAtOnce", killsAtOnce);
    }
};

/// Death by cuts: the unit dies once every group has at least one cut role.
struct RigKillRule {
    std::vector<std::vector<std::string>> groups;
    template <class V>
    void Fields(V& v) {
        v("groups", groups);
    }
};

/// One posture row. While every role of `intact` is uncut the row drives
/// (motion, then the joint's slerp drive, the rotation controller's gains,
/// a pull toward the target now, the collider switched off); otherwise only
/// `brokenMotion` applies. An empty motion leaves the joint's motion alone;
/// an empty gain list leaves those gains alone.
struct RigPostureRow {
    std::string role;
    std::vector<std::string> intact;
    std::string motion;        ///< "Locked", "Limited", "Free" or ""
    std::string brokenMotion;  ///< the motion once a role of `intact` is cut
    std::vector<float> drive;  ///< spring (N m/rad), damper, maximum force
    std::vector<float> pid;    ///< proportional, integral, derivative
    bool follow = false;       ///< pull the bone toward its target this step
    bool colliderOff = false;
    template <class V>
    void Fields(V& v) {
        v("role", role);
        v("intact", intact);
        v("motion", motion);
        v("brokenMotion", brokenMotion);
        v("drive", drive);
        v("pid", pid);
        v("follow", follow);
        v("colliderOff", colliderOff);
    }
};

/// A named list of rows, applied in order (a later row of a role replaces
/// what an earlier one set).
struct RigPosture {
    std::string name;
    std::vector<RigPostureRow> rows;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("rows", rows);
    }
};

/// The physical body of one bone, for rigs the build step assembles from the
/// table (the humanoid has its own builder). The collider lies along the
/// bone's local +Y from its origin: a capsule of `radius` whose total height
/// is `length` (0: the distance to the bone's first child; at least two
/// radii), centred at (0, length / 2, 0) + `center`; a sphere of `radius` or
/// a box of `size` centred at `center` (bone local, m).
/// Angular limits in degrees about the bone's local axes; `motions` gives
/// the angular x, y and z motions (L limited, F free, K locked). A body with
/// no body above it is held to the world: free to move, turning as
/// `motions` says.
struct RigBody {
    std::string role;
    std::string shape = "capsule";  ///< "capsule", "sphere" or "box"
    float radius = 0.1f;            ///< m
    float length = 0;               ///< m, capsule only (0: to the first child)
    zk::Vector3 size;               ///< m, box only
    zk::Vector3 center;             ///< m, bone local, added to the shape's own centre
    float mass = 1;                 ///< kg
    float lowX = -30, highX = 30, limitY = 20, limitZ = 20;  ///< degrees
    /// Angular motions of the joint to the body above (L limited, F free, K
    /// locked); empty: the body has no joint.
    std::string motions = "LLL";
    template <class V>
    void Fields(V& v) {
        v("role", role);
        v("shape", shape);
        v("motions", motions);
        v("radius", radius);
        v("length", length);
        v("size", size);
        v("center", center);
        v("mass", mass);
        v("lowX", lowX);
        v("highX", highX);
        v("limitY", limitY);
        v("limitZ", limitZ);
    }
};

/// A two-bone leg solver: the three bones' roles.
struct RigLeg {
    std::string upper, lower, end;
    template <class V>
    void Fields(V& v) {
        v("upper", upper);
        v("lower", lower);
        v("end", end);
    }
};

/// A turn of a target-skeleton bone away from the bind pose (Euler degrees,
/// z then x then y, in the bone's parent frame), so that the unit's pose
/// tables, as written, give the posture wanted.
struct RigTargetTurn {
    std::string role;
    zk::Vector3 euler;
    template <class V>
    void Fields(V& v) {
        v("role", role);
        v("euler", euler);
    }
};

/// Where an eye sits: bone role and position in that bone's frame (m).
struct RigEye {
    std::string role;
    zk::Vector3 position;
    template <class V>
    void Fields(V& v) {
        v("role", role);
        v("position", position);
    }
};

struct RigTable {
    std::string name;
    std::vector<RigRole> roles;
    std::vector<RigRegion> regions;
    std::vector<RigCut> cuts;
    std::vector<RigKillRule> kills;
    std::vector<RigPosture> postures;
    std::vector<RigBody> bodies;
    std::vector<RigLeg> legs;
    std::vector<RigTargetTurn> targetTurns;
    std::vector<RigEye> eyes;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("roles", roles);
        v("regions", regions);
        v("cuts", cuts);
        v("kills", kills);
        v("postures", postures);
        v("bodies", bodies);
        v("legs", legs);
        v("targetTurns", targetTurns);
        v("eyes", eyes);
    }

    /// The bone of a role; empty when the table does not name it.
    const std::string& BoneOf(std::string_view role) const;
    /// The region's colour; false when the table has no such region.
    bool RegionColor(std::string_view region, zk::Color32& out) const;
    const RigPosture* Posture(std::string_view postureName) const;

    /// The table as JSON text (the generator's output form).
    std::string ToJson() const;
    /// Reads a table; false (with the faults logged under `source`) when the
    /// text is no JSON object or a field has the wrong type.
    static bool FromJson(std::string_view text, const std::string& source, RigTable& out);
    /// Lets Assets::Load<RigTable>("Characters/HumanRig") read .json tables.
    static void RegisterLoader();
};

}  // namespace zarvik
