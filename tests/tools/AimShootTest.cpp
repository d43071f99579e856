// The throw solver against a flight stepped like the physics (0.005 s,
// velocity then position): targets 3 to 20 m away, above and below.
#include <gtest/gtest.h>

#include <cmath>

#include "game/tools/AimShoot.h"

namespace zarvik {
namespace {

using zk::Vector3;

/// Closest approach of the stepped flight to the target.
float Miss(const Vector3& from, const Vector3& to, Vector3 v, const Vector3& g) {
    Vector3 p = from;
    float best = (p - to).magnitude();
    for (int i = 0; i < 2000; ++i) {
        v += g * 0.005f;
        p += v * 0.005f;
        best = std::min(best, (p - to).magnitude());
        if (v.y < 0 && p.y < to.y - 5) break;
    }
    return best;
}

struct Shot {
    Vector3 to;
    float speed;
    bool reachable;  // at this speed
};

TEST(AimShoot, TableOfTargetsLandsWithinTenCentimetres) {
    const Vector3 from{0, 1.5f, 0};
    const Vector3 g{0, -9.81f, 0};
    const Shot shots[] = {
        {{3, 0, 0}, 10, true},
        {{0, 0.3f, 5}, 10, true},
        {{-6, 0, 4}, 10, true},
        {{8, 2, 0}, 12, true},
        {{0, -1, 10}, 10, true},
        {{10, 0, 10}, 14, true},
        {{0, 0, 20}, 15, true},
        {{12, 5, -10}, 16, true},
        {{3, 0, 0}, 5, true},
        // Too far or too high for the speed: a faster throw is found.
        {{0, 0, 20}, 10, false},
        {{15, 0, 5}, 8, false},
        {{4, 8, 0}, 9, false},
        {{20, 0, 0}, 3, false},
        {{3, 0, 0}, 4, false},
    };
    for (const Shot& s : shots) {
        Vector3 v = AimShoot::Solve(from, s.to, s.speed, g, 0.03f);
        float speed = v.magnitude();
        if (s.reachable)
            EXPECT_NEAR(speed, s.speed, 1e-3f) << s.to.x << " " << s.to.z;
        else
            EXPECT_GT(speed, s.speed) << s.to.x << " " << s.to.z;
        EXPECT_LT(Miss(from, s.to, v, g), 0.1f) << s.to.x << " " << s.to.y << " " << s.to.z;
        if (!s.reachable) {
            // No more than the margin above the least speed that reaches.
            Vector3 d = s.to - from;
            float x = std::hypot(d.x, d.z), y = d.y;
            float vMin = std::sqrt(9.81f * (y + std::sqrt(x * x + y * y)));
            EXPECT_LT(speed, vMin * 1.031f);
        }
    }
}

TEST(AimShoot, DegenerateTargets) {
    const Vector3 g{0, -9.81f, 0};
    EXPECT_EQ(AimShoot::Solve({1, 1, 1}, {1, 1, 1}, 10, g, 0.03f), Vector3::zero());
    // Straight above, beyond what the speed climbs to: enough to get there.
    Vector3 up = AimShoot::Solve({0, 0, 0}, {0, 10, 0}, 5, g, 0.03f);
    EXPECT_NEAR(up.x, 0, 1e-6f);
    EXPECT_GE(up.y * up.y, 2 * 9.81f * 10);
}

}  // namespace
}  // namespace zarvik
