// Walking: the gait moves the foot goals, the push moves the body, the feet
// land and each landing asks for one footstep.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/RagdollJoint.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikFootBody.h"
#include "game/human/ZarvikHuman.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

struct LandingCounter {
    int last = -1;
    int landings = 0;
    void Sample(const ZarvikFootBody& f) {
        if (last == 0 && f.touchCount > 0) ++landings;
        last = f.touchCount;
    }
};

TEST(HumanWalk, FiveSecondsOfStickMoveTheHipsAlongTheDirection) {
    for (const zk::Vector3 dir : {zk::Vector3{0, 0, 1}, zk::Vector3{1, 0, 0}}) {
        HumanWorld w;
        ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
        ASSERT_NE(h, nullptr);
        w.Run(0.5f);
        const zk::Vector3 start = h->hips->transform().position();
        LandingCounter left, right;
        int stepsAtStart = h->footstepCount();
        w.perStep = [&] {
            left.Sample(*h->leftFootBody());
            right.Sample(*h->rightFootBody());
        };
        w.Run(5.0f, [&] { h->Move(dir); });
        const zk::Vector3 moved = h->hips->transform().position() - start;
        EXPECT_GE(zk::Vector3::Dot(moved, dir), 3.0f) << "moved " << moved.x << "," << moved.z;
        EXPECT_TRUE(AllFinite(*h));
        EXPECT_GT(h->hips->transform().position().y, 0.7f * start.y);
        // Both feet step, and every landing asks for one footstep (two more
        // may be due from the landing at spawn).
        EXPECT_GE(left.landings, 4);
        EXPECT_GE(right.landings, 4);
        const int steps = h->footstepCount() - stepsAtStart;
        EXPECT_LE(steps, left.landings + right.landings + 2);
        EXPECT_GE(steps, (left.landings + right.landings) / 2);
    }
}

TEST(HumanWalk, GaitPhaseRestartsOnlyAfterStop) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_NE(h, nullptr);
    h->Move({0, 0, 1});
    w.Run(0.1f);
    const float t = h->moveState().time();
    EXPECT_GT(t, 0.0f);
    h->Move({0, 0, 1});
    EXPECT_FLOAT_EQ(h->moveState().time(), t);
    h->Stop();
    h->Move({0, 0, 1});
    EXPECT_FLOAT_EQ(h->moveState().time(), 0.0f);
}

TEST(HumanWalk, StoppedHumanPlaysNoFootstep) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnPlayer({0, 0.3f, 0});  // dropped: the feet land
    ASSERT_NE(h, nullptr);
    w.Run(2.0f);
    EXPECT_GT(h->leftFootBody()->touchCount, 0);
    EXPECT_EQ(h->footstepCount(), 0);
}

}  // namespace
}  // namespace zarvik::test
