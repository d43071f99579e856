/*
 * Produces skeletons as flat RigBone lists and turns such a list into a tree of GameObjects.
 * LoadRig takes a list from the first skin of a binary glTF file, DefaultRig derives one from a
 * table of world positions, and BuildRig accepts either. What ties them together is order: a
 * bone's parent index refers to an earlier entry, and BuildRig applies each pose as local to that
 * parent.
 */
#include "tools/humanprefab/HumanRig.h"

#include <tiny_gltf.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/GameObject.h"

namespace humanprefab {

using zk::Quaternion;
using zk::Vector3;

// An empty list is the only sign of failure; main answers it for the human by switching to
// DefaultRig.
std::vector<RigBone> LoadRig(const std::filesystem::path& glb) {
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    if (!std::filesystem::exists(glb) ||
        !loader.LoadBinaryFromFile(&model, &err, &warn, glb.string()))
        return {};
    if (model.skins.empty()) return {};
    const tinygltf::Skin& skin = model.skins[0];
    // glTF nodes list only their children, so the upward links needed for finding roots and
    // climbing from a joint are built here; -1 marks a node without a parent.
    std::vector<int> parentOf(model.nodes.size(), -1);
    for (size_t n = 0; n < model.nodes.size(); ++n)
        for (int c : model.nodes[n].children)
            parentOf[static_cast<size_t>(c)] = static_cast<int>(n);
    // Joints and every ancestor of a joint that is itself below a joint
    // (helper nodes between bones keep the chain intact).
    std::vector<bool> keep(model.nodes.size(), false);
    for (int j : skin.joints) keep[static_cast<size_t>(j)] = true;
    std::vector<RigBone> out;
    std::map<int, int> index;
    // Walks depth first and appends a bone before descending, so parents precede their children in
    // the list. A node that is no joint adds no bone and hands its parent's index down, which
    // attaches the joints below it to the nearest joint above.
    std::function<void(int, int)> visit = [&](int node, int parentIndex) {
        int here = parentIndex;
        if (keep[static_cast<size_t>(node)]) {
            const tinygltf::Node& n = model.nodes[static_cast<size_t>(node)];
            RigBone b;
            b.name = n.name;
            b.parent = parentIndex;
            // Mirroring across the x = 0 plane negates x alone: (1, 2, 3) becomes (-1, 2, 3).
            if (n.translation.size() == 3)
                b.localPosition = {-static_cast<float>(n.translation[0]),
                                   static_cast<float>(n.translation[1]),
                                   static_cast<float>(n.translation[2])};
            // The same mirror keeps a rotation's x and w and negates y and z, so +90 degrees about
            // y, (0, 0.707, 0, 0.707), becomes -90 degrees. Positions and rotations must be
            // mirrored together or the chain bends the wrong way.
            if (n.rotation.size() == 4)
                b.localRotation = Quaternion(
                    static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                    -static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3]));
            here = static_cast<int>(out.size());
            index[node] = here;
            out.push_back(b);
        }
        for (int c : model.nodes[static_cast<size_t>(node)].children) visit(c, here);
    };
    for (size_t n = 0; n < model.nodes.size(); ++n)
        if (parentOf[n] < 0) visit(static_cast<int>(n), -1);
    // Roots above the first joint (an armature node) carry a pose the bones
    // inherit; fold it into the skeleton root.
    for (int j : skin.joints) {
        int p = parentOf[static_cast<size_t>(j)];
        // A joint directly under another joint is already relative to it, and one without a parent
        // node has nothing to inherit.
        if (p < 0 || keep[static_cast<size_t>(p)]) continue;
        Vector3 pos = out[static_cast<size_t>(index[j])].localPosition;
        Quaternion rot = out[static_cast<size_t>(index[j])].localRotation;
        for (; p >= 0; p = parentOf[static_cast<size_t>(p)]) {
            const tinygltf::Node& n = model.nodes[static_cast<size_t>(p)];
            Quaternion pr;
            Vector3 pt;
            if (n.rotation.size() == 4)
                pr = Quaternion(
                    static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                    -static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3]));
            if (n.translation.size() == 3)
                pt = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                      static_cast<float>(n.translation[2])};
            // Each step up applies the outer node on the left, rotating the position before adding
            // the node's offset. With no rotation, a joint at height 0.5 under a node at height 1
            // ends at 1.5.
            pos = pt + pr * pos;
            rot = pr * rot;
        }
        out[static_cast<size_t>(index[j])].localPosition = pos;
        out[static_cast<size_t>(index[j])].localRotation = rot;
    }
    return out;
}

namespace {

// A rotation whose local y runs along `along` and whose z is as close to
// `forwardHint` as the y allows.
Quaternion AlongY(const Vector3& along, const Vector3& forwardHint = Vector3::forward()) {
    const Vector3 y = along.normalized();
    Vector3 z = forwardHint - y * Vector3::Dot(y, forwardHint);
    // The hint is nearly parallel to y, so nothing usable is left of it after the projection.
    // World right is then perpendicular enough to give a valid z: for y = (0, 0, 1) the cross
    // product is (0, -1, 0).
    if (z.sqrMagnitude() < 1e-8f) z = Vector3::Cross(Vector3::right(), y);
    return Quaternion::LookRotation(z.normalized(), y);
}

}  // namespace

// Parents must stand before their children in the table, both for the frames copied below and for
// BuildRig.
std::vector<RigBone> DefaultRig() {
    struct Joint {
        const char* name;
        const char* parent;
        Vector3 world;
        const char* child;  // the bone its y axis runs to
    };
    // World rest positions (metres), character facing +z, its left at -x.
    const Joint joints[] = {
        {"mixamorig1:Hips", nullptr, {0, 0.95f, 0}, "mixamorig1:Spine"},
        {"mixamorig1:Spine", "mixamorig1:Hips", {0, 1.05f, 0.0f}, "mixamorig1:Spine1"},
        {"mixamorig1:Spine1", "mixamorig1:Spine", {0, 1.17f, 0.0f}, "mixamorig1:Spine2"},
        {"mixamorig1:Spine2", "mixamorig1:Spine1", {0, 1.30f, 0.0f}, "mixamorig1:Neck"},
        {"mixamorig1:Neck", "mixamorig1:Spine2", {0, 1.44f, 0.0f}, "mixamorig1:Head"},
        {"mixamorig1:Head", "mixamorig1:Neck", {0, 1.52f, 0.0f}, "mixamorig1:HeadTop_End"},
        {"mixamorig1:HeadTop_End", "mixamorig1:Head", {0, 1.78f, 0.0f}, nullptr},
        {"mixamorig1:LeftShoulder", "mixamorig1:Spine2", {-0.06f, 1.40f, 0}, "mixamorig1:LeftArm"},
        {"mixamorig1:LeftArm",
         "mixamorig1:LeftShoulder",
         {-0.19f, 1.40f, 0},
         "mixamorig1:LeftForeArm"},
        {"mixamorig1:LeftForeArm", "mixamorig1:LeftArm", {-0.24f, 1.13f, 0}, "mixamorig1:LeftHand"},
        {"mixamorig1:LeftHand", "mixamorig1:LeftForeArm", {-0.27f, 0.89f, 0}, nullptr},
        {"mixamorig1:RightShoulder", "mixamorig1:Spine2", {0.06f, 1.40f, 0}, "mixamorig1:RightArm"},
        {"mixamorig1:RightArm",
         "mixamorig1:RightShoulder",
         {0.19f, 1.40f, 0},
         "mixamorig1:RightForeArm"},
        {"mixamorig1:RightForeArm",
         "mixamorig1:RightArm",
         {0.24f, 1.13f, 0},
         "mixamorig1:RightHand"},
        {"mixamorig1:RightHand", "mixamorig1:RightForeArm", {0.27f, 0.89f, 0}, nullptr},
        {"mixamorig1:LeftUpLeg", "mixamorig1:Hips", {-0.09f, 0.90f, 0}, "mixamorig1:LeftLeg"},
        {"mixamorig1:LeftLeg", "mixamorig1:LeftUpLeg", {-0.09f, 0.49f, 0}, "mixamorig1:LeftFoot"},
        {"mixamorig1:LeftFoot", "mixamorig1:LeftLeg", {-0.09f, 0.08f, 0}, nullptr},
        {"mixamorig1:RightUpLeg", "mixamorig1:Hips", {0.09f, 0.90f, 0}, "mixamorig1:RightLeg"},
        {"mixamorig1:RightLeg", "mixamorig1:RightUpLeg", {0.09f, 0.49f, 0}, "mixamorig1:RightFoot"},
        {"mixamorig1:RightFoot", "mixamorig1:RightLeg", {0.09f, 0.08f, 0}, nullptr},
    };
    // Table names must match exactly: looking up an unknown name here yields index 0, the hips.
    std::map<std::string, size_t> at;
    for (size_t i = 0; i < std::size(joints); ++i) at[joints[i].name] = i;
    std::vector<Quaternion> worldRot(std::size(joints));
    for (size_t i = 0; i < std::size(joints); ++i) {
        const Joint& j = joints[i];
        if (j.child) {
            // Needs only world positions, so the child may come later in the table. For the left
            // thigh the direction is (0, -0.41, 0), which points its local y down while z still
            // faces forward.
            worldRot[i] = AlongY(joints[at[j.child]].world - j.world);
        } else if (j.parent) {
            // Ends of chains keep their parent's frame (hands hang on, feet
            // point their y down the leg).
            worldRot[i] = worldRot[at[j.parent]];
        }
    }
    std::vector<RigBone> out;
    for (size_t i = 0; i < std::size(joints); ++i) {
        const Joint& j = joints[i];
        RigBone b;
        b.name = j.name;
        if (j.parent) {
            const size_t p = at[j.parent];
            b.parent = static_cast<int>(p);
            // Undoing the parent's world rotation turns world offsets into local ones. The left
            // shin lies 0.41 below the thigh joint, and as the thigh's y points down, its local
            // position is (0, 0.41, 0) with no rotation of its own.
            const Quaternion inv = Quaternion::Inverse(worldRot[p]);
            b.localPosition = inv * (j.world - joints[p].world);
            b.localRotation = inv * worldRot[i];
        } else {
            b.localPosition = j.world;
            b.localRotation = worldRot[i];
        }
        out.push_back(b);
    }
    return out;
}

// The suffix lets BuildHuman build the same rig twice under one root and still find physical and
// target bones apart by name.
std::vector<zk::GameObject*> BuildRig(const std::vector<RigBone>& rig, zk::GameObject& parent,
                                      const std::string& suffix) {
    std::vector<zk::GameObject*> made;
    for (const RigBone& b : rig) {
        // Relies on the parent having been made already, so a list with a child before its parent
        // would index past the end of `made`.
        zk::GameObject& up = b.parent >= 0 ? *made[static_cast<size_t>(b.parent)] : parent;
        // The parent object takes ownership; the returned pointers only refer to the bones, at the
        // same indices as the rig.
        zk::GameObject* go = up.AdoptChild(std::make_unique<zk::GameObject>(b.name + suffix));
        go->transform().SetLocalPositionAndRotation(b.localPosition, b.localRotation);
        made.push_back(go);
    }
    return made;
}

}  // namespace humanprefab
