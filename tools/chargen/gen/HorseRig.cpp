/*
 * Turns a table of joint positions, all in the horse's space and not relative to the parent, into
 * bones with rotations. Positions are copied first and rotations worked out in a second pass,
 * because a bone aims at a child that comes later in the list. Leaves copy their parent's
 * rotation, so parents have to come before their children.
 */
#include "tools/chargen/gen/HorseRig.h"

namespace chargen {
namespace {

using zk::Quaternion;
using zk::Vector3;

// +Y along 'along', +X as near the horse's right as the direction allows.
Quaternion BoneFrame(const Vector3& along) {
    const Vector3 y = along.normalized();
    const Vector3 hinge = Vector3::right();
    // Right loses its part along y, which keeps x perpendicular to the bone; the direction must
    // not be zero or run along right, as no x would be left. For a bone pointing straight down, x
    // is right and the cross product points backward.
    const Vector3 x = (hinge - y * Vector3::Dot(hinge, y)).normalized();
    return Quaternion::LookRotation(Vector3::Cross(x, y), y);
}

}  // namespace

std::vector<RigBone> BuildHorseRig() {
    struct Joint {
        const char* name;
        int parent;
        Vector3 position;
    };
    // A stout, short-legged pony: the rider's hips sit at about 1.45 m, the
    // hooves at the ends of legs 1.0 m long, hind and front pairs 1.1 m apart.
    constexpr float kLegX = 0.163f;
    // Rows are indexed by HorseBone, so their order has to match the enum. A row missing at the
    // end would be zero-filled, with a null name and the root as parent.
    const Joint joints[kHorseBoneCount] = {
        {"Root_M", -1, {0, 1.12f, -0.40f}},
        {"Chest_M", kHorseRoot, {0, 1.14f, 0.30f}},
        {"Neck3_M", kHorseChest, {0, 1.30f, 0.66f}},
        {"Neck4_M", kHorseNeck3, {0, 1.78f, 0.92f}},
        {"Muzzle_M", kHorseNeck4, {0, 1.50f, 1.36f}},
        {"Scapula_L", kHorseChest, {-kLegX, 1.02f, 0.50f}},
        {"Wrist_L", kHorseScapulaL, {-kLegX, 0.50f, 0.53f}},
        {"FrontHoof_L", kHorseWristL, {-kLegX, 0.04f, 0.54f}},
        {"Scapula_R", kHorseChest, {kLegX, 1.02f, 0.50f}},
        {"Wrist_R", kHorseScapulaR, {kLegX, 0.50f, 0.53f}},
        {"FrontHoof_R", kHorseWristR, {kLegX, 0.04f, 0.54f}},
        {"Hip_L", kHorseRoot, {-kLegX, 1.02f, -0.58f}},
        {"Ankle_L", kHorseHipL, {-kLegX, 0.48f, -0.66f}},
        {"HindHoof_L", kHorseAnkleL, {-kLegX, 0.04f, -0.60f}},
        {"Hip_R", kHorseRoot, {kLegX, 1.02f, -0.58f}},
        {"Ankle_R", kHorseHipR, {kLegX, 0.48f, -0.66f}},
        {"HindHoof_R", kHorseAnkleR, {kLegX, 0.04f, -0.60f}},
        {"Tail0_M", kHorseRoot, {0, 1.24f, -0.84f}},
        {"Tail2_M", kHorseTail0, {0, 1.08f, -1.02f}},
        {"Tail4_M", kHorseTail2, {0, 0.86f, -1.10f}},
        {"TailTip_M", kHorseTail4, {0, 0.60f, -1.14f}},
    };
    std::vector<RigBone> rig(kHorseBoneCount);
    for (int i = 0; i < kHorseBoneCount; ++i) {
        rig[i].name = joints[i].name;
        rig[i].parent = joints[i].parent;
        rig[i].position = joints[i].position;
    }
    // Each bone points at its first child; the chest points along the barrel
    // (its neck child rises from it), the leaves keep their parent's frame.
    const auto toward = [&](int from, int to) { return rig[to].position - rig[from].position; };
    // Repeats by hand what the parent column above implies, so the two have to change together. -1
    // marks the leaves and also the chest, whose direction is set below.
    const int firstChild[kHorseBoneCount] = {kHorseChest,
                                             -1,
                                             kHorseNeck4,
                                             kHorseMuzzle,
                                             -1,
                                             kHorseWristL,
                                             kHorseFrontHoofL,
                                             -1,
                                             kHorseWristR,
                                             kHorseFrontHoofR,
                                             -1,
                                             kHorseAnkleL,
                                             kHorseHindHoofL,
                                             -1,
                                             kHorseAnkleR,
                                             kHorseHindHoofR,
                                             -1,
                                             kHorseTail2,
                                             kHorseTail4,
                                             kHorseTailTip,
                                             -1};
    for (int i = 0; i < kHorseBoneCount; ++i) {
        // The chest is tested first, since its -1 would otherwise lead to the last branch and give
        // it the root's rotation, which tilts with the 0.02 m rise from root to chest.
        if (i == kHorseChest)
            rig[i].rotation = BoneFrame(Vector3::forward());
        else if (firstChild[i] >= 0)
            rig[i].rotation = BoneFrame(toward(i, firstChild[i]));
        else
            rig[i].rotation = rig[rig[i].parent].rotation;
    }
    return rig;
}

}  // namespace chargen
