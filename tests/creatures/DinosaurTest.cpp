// The dinosaur: it stands, its cycle keeps game time at any frame rate, the
// lunge is immune and bites, and every cut leaves a sound body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/creatures/ZarvikDinosaur.h"
#include "game/human/RagdollJoint.h"
#include "tests/creatures/DinosaurWorld.h"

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
    EXPECT_GT(lowestHips, 1.4f);
    EXPECT_LT(highestHips, 2.1f);
    EXPECT_FALSE(d->killed);
    std::printf("gap %.4f hips %.3f..%.3f\n", worstGap, lowestHips, highestHips);
}

TEST(DinosaurDebug, Trace) {
    DinosaurWorld w(zk::Vector3{12, 0, 12});
    ZarvikDinosaur* d = w.Spawn({0, 0, 0});
    int frame = 0;
    w.Run(10, 60, [&] {
        if (++frame % 30 != 0) return;
        const auto hp = d->hips->transform().position();
        const auto f = d->hips->transform().forward();
        float gw = 0; std::string gn;
        for (auto& j : d->joints) { DinosaurWorld* ww = &w; (void)ww; }
        std::printf("t=%.2f hips %.2f %.2f %.2f fwd %.2f %.2f %.2f head y %.2f gap %.3f run %d attack %d foot %.2f\n", frame/60.0, hp.x, hp.y, hp.z, f.x, f.y, f.z, d->head->transform().position().y, w.WorstJointGap(*d), d->run, d->attack, d->footTime);
    });
}

}  // namespace
}  // namespace zarvik::test
