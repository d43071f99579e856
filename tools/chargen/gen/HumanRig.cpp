#include "tools/chargen/gen/HumanRig.h"

#include <tuple>

namespace chargen {

using zk::Quaternion;
using zk::Vector3;

Quaternion BoneFrame(const Vector3& along, const Vector3& hinge) {
    const Vector3 y = along.normalized();
    const Vector3 x = (hinge - y * Vector3::Dot(hinge, y)).normalized();
    const Vector3 z = Vector3::Cross(x, y);
    return Quaternion::LookRotation(z, y);
}

std::vector<RigBone> BuildModellingRig() {
    // Proportions of a stylised fighter: long legs, broad shoulders, a head a
    // little large for the body so the cartoon eyes read from a distance.
    struct Joint {
        const char* name;
        int parent;
        Vector3 position;
    };
    const Joint joints[kHumanBoneCount] = {
        {"mixamorig1:Hips", -1, {0.0f, 1.00f, 0.0f}},
        {"mixamorig1:Spine", kHips, {0.0f, 1.10f, 0.0f}},
        {"mixamorig1:Spine1", kSpine, {0.0f, 1.23f, 0.0f}},
        {"mixamorig1:Spine2", kSpine1, {0.0f, 1.36f, 0.0f}},
        {"mixamorig1:Neck", kSpine2, {0.0f, 1.50f, 0.0f}},
        {"mixamorig1:Head", kNeck, {0.0f, 1.57f, 0.0f}},
        {"mixamorig1:LeftShoulder", kSpine2, {-0.05f, 1.44f, 0.0f}},
        {"mixamorig1:LeftArm", kLeftShoulder, {-0.18f, 1.44f, 0.0f}},
        {"mixamorig1:LeftForeArm", kLeftArm, {-0.46f, 1.44f, 0.0f}},
        {"mixamorig1:LeftHand", kLeftForeArm, {-0.71f, 1.44f, 0.0f}},
        {"mixamorig1:RightShoulder", kSpine2, {0.05f, 1.44f, 0.0f}},
        {"mixamorig1:RightArm", kRightShoulder, {0.18f, 1.44f, 0.0f}},
        {"mixamorig1:RightForeArm", kRightArm, {0.46f, 1.44f, 0.0f}},
        {"mixamorig1:RightHand", kRightForeArm, {0.71f, 1.44f, 0.0f}},
        {"mixamorig1:LeftUpLeg", kHips, {-0.10f, 0.95f, 0.0f}},
        {"mixamorig1:LeftLeg", kLeftUpLeg, {-0.10f, 0.51f, 0.01f}},
        {"mixamorig1:LeftFoot", kLeftLeg, {-0.10f, 0.09f, -0.01f}},
        {"mixamorig1:RightUpLeg", kHips, {0.10f, 0.95f, 0.0f}},
        {"mixamorig1:RightLeg", kRightUpLeg, {0.10f, 0.51f, 0.01f}},
        {"mixamorig1:RightFoot", kRightLeg, {0.10f, 0.09f, -0.01f}},
    };

    std::vector<RigBone> rig(kHumanBoneCount);
    for (int i = 0; i < kHumanBoneCount; ++i) {
        rig[i].name = joints[i].name;
        rig[i].parent = joints[i].parent;
        rig[i].position = joints[i].position;
    }
    const auto toward = [&](int from, int to) { return rig[to].position - rig[from].position; };

    // Torso chain and head keep the world axes.
    for (int i : {kHips, kSpine, kSpine1, kSpine2, kNeck, kHead}) rig[i].rotation = {};
    // Arms: +Y out along the arm, +X so that a positive turn swings the
    // forearm forward (the elbow bends toward +z).
    const Vector3 leftHinge = Vector3::up(), rightHinge = Vector3::down();
    rig[kLeftShoulder].rotation = BoneFrame(toward(kLeftShoulder, kLeftArm), leftHinge);
    rig[kLeftArm].rotation = BoneFrame(toward(kLeftArm, kLeftForeArm), leftHinge);
    rig[kLeftForeArm].rotation = BoneFrame(toward(kLeftForeArm, kLeftHand), leftHinge);
    rig[kLeftHand].rotation = BoneFrame(Vector3::left(), leftHinge);
    rig[kRightShoulder].rotation = BoneFrame(toward(kRightShoulder, kRightArm), rightHinge);
    rig[kRightArm].rotation = BoneFrame(toward(kRightArm, kRightForeArm), rightHinge);
    rig[kRightForeArm].rotation = BoneFrame(toward(kRightForeArm, kRightHand), rightHinge);
    rig[kRightHand].rotation = BoneFrame(Vector3::right(), rightHinge);
    // Legs: +Y down the leg, +X to the character's right, so a positive turn
    // bends the knee (the foot swings back) and a negative one lifts the thigh.
    const Vector3 toe(0.0f, -0.3f, 1.0f);
    for (auto [up, low, foot] : {std::tuple{kLeftUpLeg, kLeftLeg, kLeftFoot},
                                 std::tuple{kRightUpLeg, kRightLeg, kRightFoot}}) {
        rig[up].rotation = BoneFrame(toward(up, low), Vector3::right());
        rig[low].rotation = BoneFrame(toward(low, foot), Vector3::right());
        // The foot's +Y runs to the toes; a positive turn points them down.
        rig[foot].rotation = BoneFrame(toe, Vector3::right());
    }
    return rig;
}

std::vector<RigBone> BuildHumanRig() {
    std::vector<RigBone> rig = BuildModellingRig();
    // Lower each arm by 70 degrees about the forward axis at the shoulder
    // joint: a relaxed A pose, 20 degrees out from the sides. The whole arm
    // turns as one, so its frames keep +z forward and the elbow hinge.
    for (auto [arm, degrees] : {std::pair{kLeftArm, 70.0f}, std::pair{kRightArm, -70.0f}}) {
        const Quaternion turn = Quaternion::AngleAxis(degrees, Vector3::forward());
        const Vector3 pivot = rig[arm].position;
        for (int bone : {int(arm), arm + 1, arm + 2}) {
            rig[bone].position = pivot + turn * (rig[bone].position - pivot);
            rig[bone].rotation = (turn * rig[bone].rotation).normalized();
        }
    }
    return rig;
}

}  // namespace chargen
