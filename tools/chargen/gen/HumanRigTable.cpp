/*
 * Fills one RigTable value entirely in code, as data that links names to names. The roles give
 * short part names to full bone names, and the cuts, kills and posture rows then refer to parts by
 * those role names. The rebinds inside a cut skip the roles and name a colour region and two bones
 * directly. These links are plain strings, so a renamed role, region or bone has to be changed in
 * each section that spells it.
 */
#include "tools/chargen/gen/HumanRigTable.h"

#include <string>

#include "tools/chargen/gen/BodyRegions.h"

namespace chargen {

namespace {

using zarvik::RigPostureRow;
using zarvik::RigRebind;

// The prefix has to match the joint names in BuildModellingRig: Bone("LeftArm") gives
// "mixamorig1:LeftArm", the name stored in the rig for kLeftArm.
std::string Bone(const char* name) {
    return std::string("mixamorig1:") + name;
}

// The region keeps its bare name, while both bones get the prefix. The order of the bones carries
// the meaning: R("Neck", "Spine2", "Head") takes the Neck region from Spine2 to Head, so the neck
// leaves with the head, and swapping the two would leave it on the body.
RigRebind R(const char* region, const char* from, const char* to) {
    return {region, Bone(from), Bone(to)};
}

}  // namespace

// Takes no input and builds a fresh table on each call. In the kill rules the nesting matters: the
// thigh rule holds two groups, one per leg, because both thighs must be gone, while head and spine
// are separate rules because either one is enough.
zarvik::RigTable BuildHumanRigTable() {
    zarvik::RigTable t;
    t.name = "Human";
    t.roles = {{"hips", Bone("Hips")},
               {"head", Bone("Head")},
               {"spine", Bone("Spine")},
               {"chest", Bone("Spine1")},
               {"leftUpperArm", Bone("LeftArm")},
               {"leftLowerArm", Bone("LeftForeArm")},
               {"leftHand", Bone("LeftHand")},
               {"rightUpperArm", Bone("RightArm")},
               {"rightLowerArm", Bone("RightForeArm")},
               {"rightHand", Bone("RightHand")},
               {"leftUpperLeg", Bone("LeftUpLeg")},
               {"leftLowerLeg", Bone("LeftLeg")},
               {"leftFoot", Bone("LeftFoot")},
               {"rightUpperLeg", Bone("RightUpLeg")},
               {"rightLowerLeg", Bone("RightLeg")},
               {"rightFoot", Bone("RightFoot")}};
    // Names and colours are copied from the shared region list, so a colour changed there carries
    // over here. The region names in the cuts below are typed by hand and have to follow that
    // list.
    for (const BodyRegion& r : kBodyRegions) t.regions.push_back({r.name, r.color});

    // Each cut moves the regions of the cut line to the side they stay on.
    t.cuts = {
        {"head",
         {R("Neck", "Neck", "Head"), R("Neck", "Spine2", "Head"), R("UpperChest", "Neck", "Spine2"),
          R("UpperChest", "Head", "Spine2")},
         true},
        {"spine",
         {R("UpperChest", "Hips", "Spine1"), R("MiddleTorso", "Hips", "Spine2"),
          R("Waist", "Spine", "Hips"), R("Waist", "Spine1", "Hips")}},
        {"leftUpperArm",
         {R("LeftUpperArm", "Spine1", "LeftArm"), R("LeftUpperArm", "Spine2", "LeftArm"),
          R("LeftUpperArm", "LeftShoulder", "LeftArm"), R("UpperChest", "LeftArm", "Spine2")}},
        {"leftLowerArm",
         {R("LeftLowerArm", "LeftArm", "LeftForeArm"),
          R("LeftUpperArm", "LeftForeArm", "LeftArm")}},
        {"rightUpperArm",
         {R("RightUpperArm", "Spine1", "RightArm"), R("RightUpperArm", "Spine2", "RightArm"),
          R("RightUpperArm", "RightShoulder", "RightArm"), R("UpperChest", "RightArm", "Spine2")}},
        {"rightLowerArm",
         {R("RightLowerArm", "RightArm", "RightForeArm"),
          R("RightUpperArm", "RightForeArm", "RightArm")}},
        {"leftUpperLeg",
         {R("Waist", "LeftUpLeg", "Hips"), R("LeftUpperLeg", "Hips", "LeftUpLeg"),
          R("LeftUpperLeg", "RightUpLeg", "LeftUpLeg"),
          R("RightUpperLeg", "LeftUpLeg", "RightUpLeg"), R("MiddleTorso", "LeftUpLeg", "Spine1")}},
        {"leftLowerLeg",
         {R("LeftUpperLeg", "LeftLeg", "LeftUpLeg"), R("LeftLowerLeg", "LeftUpLeg", "LeftLeg")}},
        {"rightUpperLeg",
         {R("Waist", "RightUpLeg", "Hips"), R("RightUpperLeg", "Hips", "RightUpLeg"),
          R("RightUpperLeg", "LeftUpLeg", "RightUpLeg"),
          R("LeftUpperLeg", "RightUpLeg", "LeftUpLeg"), R("MiddleTorso", "RightUpLeg", "Spine1")}},
        {"rightLowerLeg",
         {R("RightUpperLeg", "RightLeg", "RightUpLeg"),
          R("RightLowerLeg", "RightUpLeg", "RightLeg")}},
    };
    // Dead without the head or the spine, without both arms, or without both thighs.
    t.kills = {{{{"head"}}},
               {{{"spine"}}},
               {{{"leftUpperArm", "leftLowerArm", "leftHand"},
                 {"rightUpperArm", "rightLowerArm", "rightHand"}}},
               {{{"leftUpperLeg"}, {"rightUpperLeg"}}}};

    // Standing and walking. The hips are the unit's own (side and sword).
    const auto row = [](const char* role, std::vector<std::string> intact, const char* motion,
                        const char* broken, std::vector<float> drive, std::vector<float> pid,
                        bool follow, bool colliderOff = false) {
        // Packs the positional arguments of one posture line into a row. An empty drive or pid
        // list means the row gives no such values; the rows below fill one of the two or neither,
        // with three numbers when filled. Only the thigh and shin rows pass the last argument, so
        // the others keep colliderOff false.
        RigPostureRow r;
        r.role = role;
        // The lists arrive by value, so moving them hands their storage to the row without a
        // second copy.
        r.intact = std::move(intact);
        r.motion = motion;
        r.brokenMotion = broken;
        r.drive = std::move(drive);
        r.pid = std::move(pid);
        r.follow = follow;
        r.colliderOff = colliderOff;
        return r;
    };
    zarvik::RigPosture alive;
    alive.name = "alive";
    // One row for each role except the hips. Left and right are not mirror images: the left
    // forearm has a drive and does not follow, the right one has no drive and follows, so a change
    // to one side should not be copied blindly to the other.
    alive.rows = {
        row("spine", {"spine"}, "Limited", "Limited", {}, {10, 0, 100}, true),
        row("chest", {}, "Limited", "Limited", {}, {10, 0, 100}, true),
        row("head", {}, "Limited", "Limited", {}, {100, 0, 10}, true),
        row("leftUpperArm", {"leftUpperArm"}, "Limited", "Limited", {100, 0, 100}, {}, true),
        row("rightUpperArm", {"rightUpperArm"}, "Limited", "Limited", {100, 0, 100}, {}, true),
        row("leftLowerArm", {"leftUpperArm", "leftLowerArm"}, "Limited", "Limited", {100, 0, 100},
            {}, false),
        row("rightLowerArm", {"rightUpperArm", "rightLowerArm"}, "Limited", "Limited", {}, {},
            true),
        row("leftHand", {"leftUpperArm", "leftLowerArm"}, "Locked", "Free", {}, {}, true),
        row("rightHand", {"rightUpperArm", "rightLowerArm"}, "Locked", "Free", {}, {}, true),
        row("leftUpperLeg", {"spine", "leftUpperLeg"}, "Limited", "Limited", {}, {100000, 0, 100},
            true, true),
        row("rightUpperLeg", {"spine", "rightUpperLeg"}, "Limited", "Limited", {}, {100000, 0, 100},
            true, true),
        // Both shins and feet go slack with the right leg: kept as the game
        // has always played.
        row("leftLowerLeg", {"spine", "rightUpperLeg", "rightLowerLeg"}, "Limited", "Limited", {},
            {1000, 0, 100}, true, true),
        row("rightLowerLeg", {"spine", "rightUpperLeg", "rightLowerLeg"}, "Limited", "Limited", {},
            {1000, 0, 100}, true, true),
        row("leftFoot", {"rightUpperLeg", "rightLowerLeg"}, "Locked", "Limited", {}, {}, false),
        row("rightFoot", {"rightUpperLeg", "rightLowerLeg"}, "Locked", "Limited", {}, {}, false),
    };
    t.postures = {alive};
    return t;
}

}  // namespace chargen
