// The rope level's floor with three real swordsmen aboard (player and two
// enemies, 225 kg on a 300 kg floor, on particles of 0.4 kg: over 1300 times
// a particle's mass): let go after a second, it drops onto its ropes, and
// neither the ropes nor their ties stretch past their length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/human/ZarvikHuman.h"
#include "shared/HumanScene.h"
#include "shared/RopeFloor.h"

namespace {

// The load is on the joints: their ties stay within half a per cent of the
// rope's length. The particles follow; in the jerk of the catch their chain
// stretches a little more, for a few steps.
TEST(RopeFloor, ThreeSwordsmenAboardStretchTheRopesUnderHalfAPerCentAtTheTies) {
    shared::HumanScene scene(false);
    shared::RopeFloor rf = shared::BuildRopeFloor(scene.world, {0, 3, 2});
    std::vector<zarvik::ZarvikHuman*> aboard = {
        scene.SpawnPlayer({0, 3, 0}), scene.SpawnEnemy({-2, 3, 4}), scene.SpawnEnemy({2, 3, 4})};
    scene.Frames(60);
    ASSERT_TRUE(rf.floor->isKinematic());
    const float held = rf.floor->position().y;
    rf.floor->SetIsKinematic(false);
    float rope = 0, tie = 0, lowest = held;
    for (int i = 0; i < 6 * 60; ++i) {
        scene.Frames(1);
        rope = std::max(rope, rf.RopeStretch());
        tie = std::max(tie, rf.TieStretch());
        lowest = std::min(lowest, rf.floor->position().y);
    }
    RecordProperty("ropeStretch", std::to_string(rope));
    RecordProperty("tieStretch", std::to_string(tie));
    std::printf("rope floor, three swordsmen aboard: ties %.4f, particle chain %.4f (worst)\n",
                double(tie), double(rope));
    EXPECT_LT(tie, 0.005f);
    EXPECT_LT(rope, 0.02f);
    // It dropped by its slack (0.9 m) and no farther.
    EXPECT_GT(held - lowest, 0.6f);
    EXPECT_LT(held - lowest, 1.0f);
    // Everyone is still aboard.
    for (auto* h : aboard) EXPECT_GT(h->HipsPosition().y, rf.floor->position().y);
}

}  // namespace
