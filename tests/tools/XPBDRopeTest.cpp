// The stand-alone particle rope: a free chain falls at the speed gravity and
// drag give it (the velocity is not counted twice), keeps its 1 m links, a
// one-particle rope has no links, a paused step and coincident particles
// change nothing and make no NaN.
#include <gtest/gtest.h>

#include <cmath>

#include "game/tools/XPBDRope.h"

namespace zarvik {
namespace {

TEST(XPBDRope, FreeChainFallsAtGravitysPaceAndKeepsItsLinks) {
    XPBDRope rope;
    rope.InitializeParticles();
    rope.InitializeConstraints();
    ASSERT_EQ(rope.constraints().size(), 9u);
    for (int i = 0; i < 200; ++i) rope.Step(0.005f);  // 1 s
    // v(t) = (m g / c)(1 - exp(-c t / m)) with m = 1 kg, c = 0.1 N s/m.
    const float expected = 9.81f / 0.1f * (1 - std::exp(-0.1f));
    for (const auto& p : rope.particles()) EXPECT_NEAR(-p.Velocity.y, expected, 0.05f);
    for (const auto& c : rope.constraints()) {
        const float link = (rope.particles()[size_t(c._particleB)].Position -
                            rope.particles()[size_t(c._particleA)].Position)
                               .magnitude();
        EXPECT_NEAR(link, 1.0f, 1e-3f);
    }
}

TEST(XPBDRope, OneParticleHasNoLinksAndPausedOrCoincidentStepsStayFinite) {
    XPBDRope one;
    one.numParticles = 1;
    one.InitializeParticles();
    one.InitializeConstraints();
    EXPECT_TRUE(one.constraints().empty());

    XPBDRope rope;
    rope.numParticles = 3;
    rope.InitializeParticles();
    rope.InitializeConstraints();
    const zk::Vector3 before = rope.particles()[1].Position;
    rope.Step(0);  // paused: no time passes
    EXPECT_EQ(rope.particles()[1].Position, before);

    // Two particles on one point: the link has no direction.
    XPBDRope::DistanceConstraint c{0, 1, 1.0f};
    std::vector<XPBDRope::Particle> two = {{{0, 0, 0}, 1}, {{0, 0, 0}, 1}};
    c.Solve(two, 1);
    EXPECT_TRUE(two[0].Position.IsFinite() && two[1].Position.IsFinite());
}

}  // namespace
}  // namespace zarvik
