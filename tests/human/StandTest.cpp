// The swordsman on his own feet: standing without input.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikFootBody.h"
#include "game/human/ZarvikHuman.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

TEST(HumanStand, PlayerStandsTenSecondsWithoutInput) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->hips && h->leftFoot && h->rightFoot);
    // A short settling time, so the reference height is that of the body standing and not of its
    // spawn pose.
    w.Run(0.05f);
    const float standing = h->hips->transform().position().y;
    float lowest = standing;
    float highestFoot = 0;
    // Sampled during the run, so a fall that the body recovers from still counts.
    w.Run(10.0f, [&] {
        lowest = std::min(lowest, h->hips->transform().position().y);
        highestFoot = std::max({highestFoot, h->leftFoot->transform().position().y,
                                h->rightFoot->transform().position().y});
    });
    // Checked separately because std::min and std::max, as called above, keep the old value when
    // the new one is NaN, which would hide a broken simulation from the height checks.
    EXPECT_TRUE(AllFinite(*h));
    EXPECT_GT(lowest, 0.7f * standing) << "standing " << standing;
    EXPECT_LT(highestFoot, 0.25f);
    // Both feet rest on the floor: their contact counters see it.
    ASSERT_TRUE(h->leftFootBody() && h->rightFootBody());
    EXPECT_GT(h->leftFootBody()->touchCount, 0);
    EXPECT_GT(h->rightFootBody()->touchCount, 0);
}

}  // namespace
}  // namespace zarvik::test
