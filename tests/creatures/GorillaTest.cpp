// The gorilla from the real prefab: it holds its knuckle stance, stands up on
// the first touch and throws drums at a still player's head, and survives
// every single cut and its death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/ZarvikHuman.h"
#include "game/input/InputManager.h"
#include "tests/creatures/GorillaWorld.h"

namespace zarvik::test {
namespace {

using zk::Vector3;

TEST(Gorilla, HoldsItsKnuckleStanceForTenSeconds) {
    GorillaWorld w({0, 0, 6}, {0, 0, 0}, GorillaWorld::Player::None);
    ASSERT_NE(w.gorilla, nullptr);
    const JointGaps gaps(*w.gorilla);
    const Vector3 hips0 = w.gorilla->HipsPosition();
    float worstGap = 0, lowestHips = hips0.y;
    bool finite = true;
    w.Run(10, [&] {
        finite = finite && AllFinite(*w.gorilla);
        worstGap = std::max(worstGap, gaps.Worst());
        lowestHips = std::min(lowestHips, w.gorilla->HipsPosition().y);
    });
    EXPECT_TRUE(finite);
    EXPECT_LT(worstGap, 0.01f);
    // Still on its feet and knuckles where it was put.
    EXPECT_GT(lowestHips, hips0.y - 0.15f);
    const Vector3 hips = w.gorilla->HipsPosition();
    EXPECT_LT((Vector3(hips.x, 0, hips.z) - Vector3(hips0.x, 0, hips0.z)).magnitude(), 0.3f);
    EXPECT_TRUE(w.gorilla->action.IsEqual("Idle"));
}

// The right hand's drum, its place in the world, or none.
ZarvikOilDrum* Held(const GorillaWorld& w) {
    return w.gorilla->oilDrum.get();
}

TEST(Gorilla, WaitsForATouchAfterIdleThenStandsWithADrumAndThrowsIt) {
    GorillaWorld w({0, 0, 6});
    ASSERT_NE(w.gorilla, nullptr);
    // A touch before 1.5 s is not remembered, however long the level runs.
    w.input->down = true;
    w.Run(1.0f);
    w.input->down = false;
    w.Run(5.0f);
    EXPECT_TRUE(w.gorilla->action.IsEqual("Idle"));
    EXPECT_TRUE(w.gorilla->pose.IsEqual("Idle"));
    EXPECT_EQ(Held(w), nullptr);

    // The first touch stands it up in that frame, with a drum in the hand.
    w.input->down = true;
    w.Run(1.0f / 60);
    w.input->down = false;
    EXPECT_TRUE(w.gorilla->action.IsEqual("Stand"));
    EXPECT_TRUE(w.gorilla->pose.IsEqual("Stand"));
    ZarvikOilDrum* drum = Held(w);
    ASSERT_NE(drum, nullptr);
    EXPECT_FALSE(drum->killed);
    EXPECT_TRUE(drum->body->isKinematic());
    RagdollJoint* hand = w.gorilla->joint(GorillaRole::RightHand);
    EXPECT_EQ(drum->transform().parent(), &hand->transform());

    // A second (unheld) stretch of standing keeps the same drum, raised.
    w.Run(0.9f);
    EXPECT_TRUE(w.gorilla->action.IsEqual("Stand"));
    EXPECT_EQ(Held(w), drum);
    EXPECT_GT(drum->transform().position().y, w.gorilla->HipsPosition().y);

    // Then it throws: the drum leaves the hand, flying, on the throw pose's
    // first physics step, and no new drum comes until it stands again.
    float thrownAt = -1, elapsed = 0;
    w.Run(0.2f, [&] {
        elapsed += 1.0f / 60;
        if (thrownAt < 0 && !Held(w)) thrownAt = elapsed;
    });
    EXPECT_TRUE(w.gorilla->action.IsEqual("Throw"));
    ASSERT_GE(thrownAt, 0);
    EXPECT_EQ(w.gorilla->throwDrum.get(), drum);
    EXPECT_FALSE(drum->body->isKinematic());
    EXPECT_NE(drum->transform().parent(), &hand->transform());
    // Spin up to 359 degrees per second about each axis.
    const Vector3 spin = drum->body->angularVelocity();
    for (float c : {spin.x, spin.y, spin.z}) EXPECT_LE(std::fabs(c), 6.27f);
    ASSERT_EQ(w.gorilla->thrownDrums().size(), 1u);

    // Back to standing within 1 to 2 s, with a fresh drum, and it throws again.
    int stands = 0;
    bool wasThrow = true;
    w.Run(2.2f, [&] {
        const bool isStand = w.gorilla->action.IsEqual("Stand");
        if (isStand && wasThrow) ++stands;
        wasThrow = w.gorilla->action.IsEqual("Throw");
    });
    EXPECT_GE(stands, 1);
    EXPECT_TRUE(Held(w) || w.gorilla->thrownDrums().size() >= 2);
}

TEST(Gorilla, BurstDrumsGoBackToThePoolAndComeOutRearmed) {
    GorillaWorld w({0, 0, 6});
    w.input->down = true;
    w.Run(1.0f);
    w.Run(1.6f);  // stands at 1.5 s, throws at 2.5 s
    ASSERT_EQ(w.gorilla->thrownDrums().size(), 1u);
    ZarvikOilDrum* first = w.gorilla->thrownDrums()[0].get();
    first->Explosion();
    ASSERT_TRUE(first->killed);
    w.Run(ZarvikGorilla::kDrumReturnAfter + 0.1f, [&] { w.input->down = false; });
    // Returned: inactive under the pool's root.
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent()->gameObject().name(), "ZarvikOilDrum");
    // The pool hands it out again, intact and whole.
    for (int i = 0; i < 600 && first->gameObject().activeSelf() == false; ++i) w.Run(1.0f / 60);
    ASSERT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(first->killed);
    EXPECT_TRUE(first->root->activeSelf());
    EXPECT_FALSE(first->brokenRoot->activeSelf());
}

// Throws at a player standing still land on his head: the drum's centre
// passes within 0.5 m of his head. The head is a bare point here, so that
// nothing (a raised sword) bursts the drum on its way.
TEST(Gorilla, ThrowsReachAStillPlayersHead) {
    for (float range : {4.0f, 6.0f, 8.0f, 10.0f, 12.0f}) {
        SCOPED_TRACE(range);
        GorillaWorld w({0, 0, range}, {0, 0, 0}, GorillaWorld::Player::Head);
        w.Run(2.0f);  // the gorilla is ready past 1.5 s
        w.input->down = true;
        w.Run(2.0f / 60);
        w.input->down = false;
        ZarvikOilDrum* drum = nullptr;
        float closest = 1e9f;
        w.perStep = [&] {
            if (!drum && !w.gorilla->thrownDrums().empty())
                drum = w.gorilla->thrownDrums()[0].get();
            if (!drum || drum->killed) return;
            closest = std::min(
                closest, (drum->body->worldCenterOfMass() - w.gorilla->targetPos).magnitude());
        };
        w.Run(4.0f);
        ASSERT_NE(drum, nullptr);
        EXPECT_LT(closest, 0.5f);
    }
}

// Vertices bound both to a bone of the cut-off piece (the cut bone and those
// below it) and to one that stays: each is a stretched triangle after the cut.
int Straddling(const ZarvikGorilla& g, const RagdollJoint& cut) {
    const auto& bones = g.renderer->bones();
    std::vector<bool> piece(bones.size());
    for (size_t b = 0; b < bones.size(); ++b)
        for (const zk::Transform* t = bones[b].get(); t; t = t->parent())
            if (t == &cut.transform()) piece[b] = true;
    int straddling = 0;
    for (const zk::BoneWeight& w : g.weight->boneWeights()) {
        bool on = false, off = false;
        for (int k = 0; k < 4; ++k) {
            if (w.weight(k) <= 0) continue;
            (piece[static_cast<size_t>(w.index(k))] ? on : off) = true;
        }
        straddling += on && off;
    }
    return straddling;
}

// Each cut from the sword, alone, then the death the owner deals: the mesh
// tears cleanly along the cut line, the part comes away, the body stays
// finite.
TEST(Gorilla, SurvivesEachCutAndItsDeath) {
    const GorillaRole cuts[] = {
        GorillaRole::Head,          GorillaRole::LeftUpperArm,  GorillaRole::LeftLowerArm,
        GorillaRole::LeftHand,      GorillaRole::RightUpperArm, GorillaRole::RightLowerArm,
        GorillaRole::RightHand,     GorillaRole::LeftUpperLeg,  GorillaRole::LeftLowerLeg,
        GorillaRole::RightUpperLeg, GorillaRole::RightLowerLeg};
    for (GorillaRole role : cuts) {
        SCOPED_TRACE(static_cast<int>(role));
        GorillaWorld w({0, 0, 6}, {0, 0, 0}, GorillaWorld::Player::None);
        w.Run(0.5f);
        RagdollJoint* part = w.gorilla->joint(role);
        ASSERT_NE(part, nullptr);
        ZarvikAttackData hit;
        hit.toUnit = w.gorilla;
        hit.toJoint = part;
        ASSERT_GT(Straddling(*w.gorilla, *part), 0);  // smooth across the joint before
        w.enemy->Damage(hit);
        EXPECT_EQ(Straddling(*w.gorilla, *part), 0);
        bool finite = true;
        w.Run(3.0f, [&] { finite = finite && AllFinite(*w.gorilla); });
        EXPECT_TRUE(finite);
        EXPECT_TRUE(part->killed);
        EXPECT_TRUE(w.gorilla->killed);
        EXPECT_EQ(w.gorilla->renderer->sharedMaterials()[1], w.gorilla->damageMaterial.ptr);
    }
}

TEST(Gorilla, HitsOnTheHipsAndSpineCutNothing) {
    for (GorillaRole role :
         {GorillaRole::Hips, GorillaRole::Spine1, GorillaRole::Spine2, GorillaRole::Spine3}) {
        GorillaWorld w({0, 0, 6}, {0, 0, 0}, GorillaWorld::Player::None);
        RagdollJoint* part = w.gorilla->joint(role);
        ASSERT_NE(part, nullptr);
        ZarvikAttackData hit;
        hit.toUnit = w.gorilla;
        hit.toJoint = part;
        w.gorilla->Damage(hit);
        EXPECT_FALSE(part->killed);
        EXPECT_EQ(w.gorilla->renderer->sharedMaterials()[1], w.gorilla->defaultMaterial.ptr);
        EXPECT_EQ(w.level->slowState(), 0);
    }
}

}  // namespace
}  // namespace zarvik::test
