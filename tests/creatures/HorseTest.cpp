// The horse and its rider in a headless world, stepped as a level steps its
// player's unit: standing, trotting along the stick, turning toward a new
// stick direction, the rider's seat, and the first steps before any stick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/CreatureTypes.h"
#include "game/creatures/ZarvikHorse.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "tests/human/HumanFixture.h"

namespace zarvik {
namespace {

using zk::Vector3;

struct HorseWorld {
    HorseWorld() { RegisterCreatureTypes(); }
    test::HumanWorld w;
    ZarvikHorse* Spawn(const Vector3& at = {}) {
        return dynamic_cast<ZarvikHorse*>(w.SpawnPlayerUnit("Prefabs/ZarvikHorse", at));
    }
};

float Heading(const Vector3& v) {
    return std::atan2(v.x, v.z) * zk::Mathf::Rad2Deg;
}

bool Finite(const ZarvikUnit& u) {
    for (auto& b : u.bodies)
        if (b && (!b->position().IsFinite() || !b->velocity().IsFinite())) return false;
    return true;
}

TEST(Horse, Explore) {
    HorseWorld hw;
    ZarvikHorse* horse = hw.Spawn();
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(horse->human.get(), nullptr);
    ASSERT_NE(horse->hipsBody, nullptr);
    const float h0 = horse->HipsPosition().y;
    const Vector3 seat0 = horse->RiderSeatOffset();
    std::printf("start hips %.3f seat %.3f %.3f %.3f joints %zu iks %zu foots %zu\n", h0, seat0.x,
                seat0.y, seat0.z, horse->joints.size(), horse->iks.size(), horse->foots.size());
    for (int s = 0; s < 5; ++s) {
        hw.w.Run(1);
        const Vector3 seat = horse->RiderSeatOffset();
        std::printf("stand %d: hips %.3f fwd %.1f seat drift %.3f finite %d hoof %d\n", s,
                    horse->HipsPosition().y, Heading(horse->HipsForward()),
                    (seat - seat0).magnitude(), Finite(*horse), horse->AnyHoofDown());
    }
    Vector3 p = horse->HipsPosition();
    for (int s = 0; s < 6; ++s) {
        hw.w.Run(1, [&] { horse->Move({0, 0, 1}); });
        const Vector3 q = horse->HipsPosition();
        const Vector3 seat = horse->RiderSeatOffset();
        std::printf("trot %d: hips y %.3f speed %.2f dir %.1f fwd %.1f seat drift %.3f\n", s, q.y,
                    (q - p).magnitude(), Heading(q - p), Heading(horse->HipsForward()),
                    (seat - seat0).magnitude());
        p = q;
    }
    for (int s = 0; s < 8; ++s) {
        hw.w.Run(0.25f, [&] { horse->Move({1, 0, 0}); });
        std::printf("turn %.2f: fwd %.1f target %.1f\n", 0.25f * (s + 1), Heading(horse->HipsForward()),
                    Heading(horse->HipsTargetForward()));
    }
}

}  // namespace
}  // namespace zarvik
