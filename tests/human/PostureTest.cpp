// The posture pass: which bones are driven, held or let go, by what is cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/ConfigurableJoint.h"
#include "game/human/PidRot.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

using Motion = zk::ConfigurableJointMotion;
using Field = zk::Ref<RagdollJoint> ZarvikHuman::*;

// One row of the table: the bones cut before the first step, then the bone to look at and what the
// posture pass must have set on it. The label only names the row in a failure message.
struct PostureCase {
    const char* label;
    // Pointers to members, so the table can name bones before any human exists; each is resolved
    // against the human spawned for its row.
    std::vector<Field> cut;
    Field bone;
    Motion motion;
    float spring;  // slerp drive
    float kp;      // rotation controller
};

TEST(HumanPosture, DrivesFollowTheCuts) {
    const PostureCase cases[] = {
        {"hips of the player", {}, &ZarvikHuman::hips, Motion::Free, 0, 10000},
        {"upper leg", {}, &ZarvikHuman::leftUpperLeg, Motion::Limited, 0, 100000},
        {"lower leg", {}, &ZarvikHuman::leftLowerLeg, Motion::Limited, 0, 1000},
        {"foot", {}, &ZarvikHuman::leftFoot, Motion::Locked, 0, 0},
        {"upper arm", {}, &ZarvikHuman::leftUpperArm, Motion::Limited, 100, 0},
        {"left forearm", {}, &ZarvikHuman::leftLowerArm, Motion::Limited, 100, 0},
        {"right forearm", {}, &ZarvikHuman::rightLowerArm, Motion::Limited, 0, 0},
        {"hand", {}, &ZarvikHuman::leftHand, Motion::Locked, 0, 0},
        {"head", {}, &ZarvikHuman::head, Motion::Limited, 0, 100},
        // The lower legs and feet of both sides follow the right leg.
        {"left shin, right thigh cut",
         {&ZarvikHuman::rightUpperLeg},
         &ZarvikHuman::leftLowerLeg,
         Motion::Limited,
         0,
         0},
        {"left foot, right shin cut",
         {&ZarvikHuman::rightLowerLeg},
         &ZarvikHuman::leftFoot,
         Motion::Limited,
         0,
         0},
        {"left shin, left thigh cut",
         {&ZarvikHuman::leftUpperLeg},
         &ZarvikHuman::leftLowerLeg,
         Motion::Limited,
         0,
         1000},
        {"thigh, spine cut",
         {&ZarvikHuman::spine},
         &ZarvikHuman::rightUpperLeg,
         Motion::Limited,
         0,
         0},
        {"hand, its forearm cut",
         {&ZarvikHuman::leftLowerArm},
         &ZarvikHuman::leftHand,
         Motion::Free,
         0,
         0},
        {"forearm, its upper arm cut",
         {&ZarvikHuman::leftUpperArm},
         &ZarvikHuman::leftLowerArm,
         Motion::Limited,
         0,
         0},
    };
    // Each row gets its own world and human, because cuts and drive settings left by one row would
    // change the next.
    for (const PostureCase& c : cases) {
        HumanWorld w;
        ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
        ASSERT_NE(h, nullptr);
        // The cut list is filled directly, before the first step, so the pass already sees the
        // bone as cut when it first sets the drives.
        for (Field f : c.cut) h->cutBones.emplace_back((h->*f).get());
        // One 60 Hz step is enough for the values to be set; a longer run would let the body move
        // without testing more.
        w.Run(1.0f / 60.0f);
        RagdollJoint* j = (h->*c.bone).get();
        ASSERT_TRUE(j && j->joint) << c.label;
        EXPECT_EQ(j->joint->angularXMotion(), c.motion) << c.label;
        EXPECT_FLOAT_EQ(j->joint->slerpDrive().positionSpring, c.spring) << c.label;
        EXPECT_FLOAT_EQ(j->pidRot->settings.kp, c.kp) << c.label;
    }
}

// The reverse of the player's row in the table above: there the hips have spring 0 and kp 10000,
// here spring 10000 and kp 0. Only one of the two turns the hips at a time, so a change to one
// side needs the other checked too.
TEST(HumanPosture, EnemyHipsUseTheJointSpringNotTheController) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnEnemy({0, 0, 0});
    ASSERT_NE(h, nullptr);
    w.Run(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(h->hips->joint->slerpDrive().positionSpring, 10000);
    EXPECT_FLOAT_EQ(h->hips->pidRot->settings.kp, 0);
}

}  // namespace
}  // namespace zarvik::test
