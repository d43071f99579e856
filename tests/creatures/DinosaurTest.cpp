// The dinosaur: it stands, its cycle keeps game time at any frame rate, the
// lunge is immune and bites, and every cut leaves a sound body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/creatures/ZarvikDinosaur.h"
#include "game/human/RagdollJoint.h"
#include "tests/creatures/DinosaurWorld.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

TEST(Dinosaur, StandsTenSecondsOverItsFeet) {
    // No player: the cycle runs (the legs step in place through each charge)
    // but nothing pulls the body anywhere.
    DinosaurWorld w(std::nullopt);
    ZarvikDinosaur* d = w.Spawn({0, 0, 0});
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->hips && d->head && d->leftLeg2 && d->tail3);
    float worstGap = 0, lowestHips = 10, highestHips = 0;
    w.Run(10, 60, [&] {
        ASSERT_TRUE(AllFinite(*d));
        worstGap = std::max(worstGap, w.WorstJointGap(*d));
        const float y = d->hips->transform().position().y;
        lowestHips = std::min(lowestHips, y);
        highestHips = std::max(highestHips, y);
    });
    EXPECT_LT(worstGap, 0.01f);
    RecordProperty("worstGapMm", static_cast<int>(worstGap * 1000));
    EXPECT_GT(lowestHips, 1.4f);
    EXPECT_LT(highestHips, 2.1f);
    EXPECT_FALSE(d->killed);
}

// When `run` and `attack` switch, in game time from the start.
struct Cycle {
    std::vector<float> runOn, runOff, attackOn, attackOff;
    int footfallsAfterFirstCharge = -1;
};

Cycle RecordCycle(float fps) {
    DinosaurWorld w(zk::Vector3{0, 0, 30});  // out of reach: the charge runs its full time
    ZarvikDinosaur* d = w.Spawn({0, 0, 0});
    Cycle c;
    if (!d) return c;
    bool run = d->run, attack = d->attack;
    float t = 0;
    w.Run(10, fps, [&] {
        t += 1 / fps;
        if (d->run != run) (d->run ? c.runOn : c.runOff).push_back(t);
        if (d->attack != attack) (d->attack ? c.attackOn : c.attackOff).push_back(t);
        if (attack != d->attack && d->attack && c.footfallsAfterFirstCharge < 0)
            c.footfallsAfterFirstCharge = d->footfalls();
        run = d->run;
        attack = d->attack;
    });
    return c;
}

TEST(Dinosaur, CycleKeepsGameTimeAtThirtyAndSixtyFramesASecond) {
    for (float fps : {30.0f, 60.0f}) {
        SCOPED_TRACE(fps);
        const Cycle c = RecordCycle(fps);
        // Wait 1 s, turn 0.5 s, charge 1.67 s, lunge 0.5 s, rest 3 s.
        ASSERT_GE(c.runOn.size(), 2u);
        ASSERT_GE(c.attackOn.size(), 2u);
        ASSERT_GE(c.attackOff.size(), 2u);
        const float frame = 1 / fps + 1e-3f;
        EXPECT_NEAR(c.runOn[0], 1.5f, 2 * frame);
        EXPECT_NEAR(c.attackOn[0] - c.runOn[0], ZarvikDinosaur::kChargeTime, frame);
        EXPECT_NEAR(c.attackOff[0] - c.attackOn[0], 0.5f, frame);
        EXPECT_NEAR(c.runOn[1] - c.attackOff[0], 3.5f, 2 * frame);  // rest, then the turn
        // Each of the four spans may end a frame late.
        EXPECT_NEAR(c.attackOn[1] - c.attackOn[0], 4.0f + ZarvikDinosaur::kChargeTime, 4 * frame);
        // Each foot lands twice a second of charge, the right one first.
        EXPECT_EQ(c.footfallsAfterFirstCharge, 7);
    }
}

ZarvikAttackData HitOn(ZarvikDinosaur& d, RagdollJoint* joint) {
    ZarvikAttackData a;
    a.toUnit = &d;
    a.toJoint = joint;
    a.toPoint = joint->transform().position();
    return a;
}

TEST(Dinosaur, AHitDuringTheLungeIsRefusedAndTheDinosaurStaysFramed) {
    DinosaurWorld w(zk::Vector3{0, 0, 30});
    ZarvikDinosaur* d = w.Spawn({0, 0, 0});
    ASSERT_NE(d, nullptr);
    w.Run(1.6f + ZarvikDinosaur::kChargeTime);  // into the lunge (1.5 s wait and turn, the charge)
    ASSERT_TRUE(d->attack);
    w.enemies[0]->Damage(HitOn(*d, d->head.get()));
    w.Run(0.3f);
    EXPECT_TRUE(d->attack);
    EXPECT_FALSE(d->killed);
    EXPECT_FALSE(d->head->killed);
    EXPECT_TRUE(d->cutJoints.empty());
    w.Run(0.5f);  // the owner's hit reaction has run its course
    EXPECT_FALSE(d->attack);
    EXPECT_FALSE(d->killed);
    EXPECT_TRUE(d->cameraTargetEnabled);
    // Resting, the same hit cuts and kills.
    w.enemies[0]->Damage(HitOn(*d, d->head.get()));
    w.Run(0.6f);
    EXPECT_TRUE(d->head->killed);
    EXPECT_TRUE(d->killed);
    EXPECT_FALSE(d->cameraTargetEnabled);
}

TEST(Dinosaur, OnlyTheHeadTailAndThighsCanBeCut) {
    DinosaurWorld w(zk::Vector3{0, 0, 30});
    ZarvikDinosaur* d = w.Spawn({0, 0, 0});
    ASSERT_NE(d, nullptr);
    w.Run(0.2f);
    for (RagdollJoint* j :
         {d->hips.get(), d->spine1.get(), d->spine2.get(), d->neck.get(), d->mouth1.get(),
          d->mouth2.get(), d->tail1.get(), d->leftLeg1.get(), d->rightLeg3.get()}) {
        ASSERT_NE(j, nullptr);
        d->Damage(HitOn(*d, j));
    }
    w.Run(0.2f);
    EXPECT_TRUE(d->cutJoints.empty());
    EXPECT_FALSE(d->killed);
}

TEST(Dinosaur, EachCutLetsThePartGoAndTheBodyStaysSound) {
    for (const char* name : {"head", "tail2", "tail3", "leftLeg2", "rightLeg2"}) {
        SCOPED_TRACE(name);
        DinosaurWorld w(zk::Vector3{0, 0, 30});
        ZarvikDinosaur* d = w.Spawn({0, 0, 0});
        ASSERT_NE(d, nullptr);
        const int role = d->rigBinding().table() ? [&] {
            for (int r = 0; r < ZarvikDinosaur::kRoleCount; ++r)
                if (std::string(ZarvikDinosaur::kRoleNames[r]) == name) return r;
            return -1;
        }()
                                                 : -1;
        RagdollJoint* part = d->rigBinding().joint(role);
        ASSERT_NE(part, nullptr);
        w.Run(0.5f);
        const zk::Vector3 before = part->transform().position();
        d->Damage(HitOn(*d, part));
        EXPECT_TRUE(part->killed);
        EXPECT_EQ(d->cutJoints.size(), 1u);
        w.Run(3, 60, [&] { ASSERT_TRUE(AllFinite(*d)); });
        EXPECT_TRUE(d->killed);  // an enemy dies at its first cut
        // The part has fallen away from where it hung.
        EXPECT_LT(part->transform().position().y, before.y - 0.2f);
        EXPECT_LT(w.WorstJointGap(*d), 0.05f);
    }
}

TEST(Dinosaur, TheLungeAnchorsTheHipsByTheLegsLeft) {
    struct Case {
        std::vector<const char*> cut;
        float hipsMass;
    };
    const Case cases[] = {
        {{}, 5}, {{"leftLeg1"}, 25}, {{"leftLeg2"}, 25}, {{"leftLeg2", "rightLeg1"}, 45}};
    for (const Case& c : cases) {
        DinosaurWorld w(zk::Vector3{0, 0, 30});
        ZarvikDinosaur* d = w.Spawn({0, 0, 0});
        ASSERT_NE(d, nullptr);
        for (const char* name : c.cut)
            for (int r = 0; r < ZarvikDinosaur::kRoleCount; ++r)
                if (std::string(ZarvikDinosaur::kRoleNames[r]) == name)
                    d->rigBinding().joint(r)->SetKilled();
        w.Run(1.6f + ZarvikDinosaur::kChargeTime);
        ASSERT_TRUE(d->attack);
        EXPECT_FLOAT_EQ(d->hips->rigidbody->mass(), c.hipsMass) << c.cut.size();
        const float thigh = d->leftLeg2->killed ? 10.0f : 80.0f;
        EXPECT_FLOAT_EQ(d->leftLeg2->rigidbody->mass(), thigh);
    }
}

TEST(Dinosaur, TheBiteHurtsAndFlingsOnlyOtherUnitsAndOnlyWhileLunging) {
    // A swordsman-sized target right in front of the head.
    DinosaurWorld w(zk::Vector3{0, 0, 2.6f});
    ZarvikDinosaur* d = w.Spawn({0, 0, 0});
    ASSERT_NE(d, nullptr);
    // Stepping in place through the charge this close walks the dinosaur back
    // a little: 2.0-2.3 m is under the head as the lunge starts.
    w.AddTargetBody({0, 0.4f, 2.2f});
    float fastest = 0;
    bool bitOutsideLunge = false, wasAttacking = false;
    int bites = 0;
    w.Run(1.5f + ZarvikDinosaur::kChargeTime + ZarvikDinosaur::kLungeTime + 0.3f, 60, [&] {
        // A bite counted in a frame that neither began nor ended lunging.
        if (d->bites() != bites && !d->attack && !wasAttacking) bitOutsideLunge = true;
        bites = d->bites();
        wasAttacking = d->attack;
        fastest = std::max(fastest, w.targetBody()->velocity().magnitude());
    });
    EXPECT_GE(d->bites(), 1);
    EXPECT_FALSE(bitOutsideLunge);
    EXPECT_LE(fastest, ZarvikDinosaur::kMaxFlingSpeed + 0.5f);
    EXPECT_FALSE(d->killed);
}

// A charge reads as one: the body covers metres toward a far player, and
// the lunge it ends in carries on; driving every part alike bends nothing.
TEST(Dinosaur, TheChargeCoversMetresTowardThePlayer) {
    DinosaurWorld w(zk::Vector3{0, 0, 12});
    ZarvikDinosaur* d = w.Spawn({0, 0, 0});
    ASSERT_NE(d, nullptr);
    bool run = false, attack = false;
    zk::Vector3 atRun{}, atAttack{};
    float charge = -1, lunge = -1, worstChargeGap = 0, worstLungeGap = 0;
    w.Run(1.6f + ZarvikDinosaur::kChargeTime + ZarvikDinosaur::kLungeTime + 0.1f, 60, [&] {
        const zk::Vector3 p = d->hips->transform().position();
        if (d->run && !run) atRun = p;
        if (d->attack && !attack) {
            atAttack = p;
            charge = atAttack.z - atRun.z;
        }
        if (!d->attack && attack) lunge = p.z - atAttack.z;
        if (d->run) worstChargeGap = std::max(worstChargeGap, w.WorstJointGap(*d));
        if (d->attack) worstLungeGap = std::max(worstLungeGap, w.WorstJointGap(*d));
        run = d->run;
        attack = d->attack;
    });
    RecordProperty("chargeCm", static_cast<int>(charge * 100));
    EXPECT_GT(charge, 3.0f);  // the legs alone took it 0.3 m
    EXPECT_GT(lunge, 1.0f);
    EXPECT_LT(worstChargeGap, 0.01f);
    // The head is pulled at 1000 N; the spine to hips joint opened 3.5 cm
    // when the lunge's hips weighed 1 kg.
    EXPECT_LT(worstLungeGap, 0.01f);
    RecordProperty("lungeGapMm", static_cast<int>(worstLungeGap * 1000));
    EXPECT_FALSE(d->killed);
}

}  // namespace
}  // namespace zarvik::test
