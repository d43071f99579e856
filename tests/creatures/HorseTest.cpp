// The horse and its rider in a headless world, stepped as a level steps its
// player's unit (200 Hz physics, 60 Hz frames): standing, trotting along the
// stick, turning to a new stick direction, the rider's seat, the heading
// before any stick, the gains of the two states, and the touch edge reaching
// the rider's sword. Figures are recorded as test properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/creatures/CreatureTypes.h"
#include "game/creatures/ZarvikHorse.h"
#include "game/human/PidPos.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "game/human/ZarvikSword.h"
#include "game/input/InputManager.h"
#include "tests/human/HumanFixture.h"

namespace zarvik {
namespace {

using zk::Vector3;

struct HorseWorld {
    HorseWorld() { RegisterCreatureTypes(); }
    test::HumanWorld w;
    ZarvikHorse* Spawn(const Vector3& at = {}, float yaw = 0) {
        return dynamic_cast<ZarvikHorse*>(w.SpawnPlayerUnit("Prefabs/ZarvikHorse", at, yaw));
    }
};

/// Degrees between two ground directions.
float AngleBetween(const Vector3& a, const Vector3& b) {
    Vector3 fa{a.x, 0, a.z}, fb{b.x, 0, b.z};
    return Vector3::Angle(fa, fb);
}

bool Finite(const ZarvikUnit& u) {
    for (auto& b : u.bodies)
        if (!b || !b->position().IsFinite() || !b->velocity().IsFinite()) return false;
    return true;
}

void Record(const char* key, float value) {
    testing::Test::RecordProperty(key, std::to_string(value));
}

TEST(Horse, StandsTenSecondsWithItsRiderInTheSaddle) {
    HorseWorld hw;
    ZarvikHorse* horse = hw.Spawn();
    ASSERT_TRUE(horse && horse->human && horse->hipsBody && horse->human->hipsBody);
    ASSERT_EQ(horse->iks.size(), 4u);
    ASSERT_EQ(horse->foots.size(), 4u);
    hw.w.Run(0.5f);  // settling into the stance
    const float height = horse->HipsPosition().y;
    const Vector3 seat = horse->RiderSeatOffset();
    float lowest = height, drift = 0, tilt = 0;
    hw.w.Run(10, [&] {
        lowest = std::min(lowest, horse->HipsPosition().y);
        drift = std::max(drift, (horse->RiderSeatOffset() - seat).magnitude());
        const Vector3 along = horse->hipsBody->rotation() * Vector3::up();  // the barrel's axis
        tilt = std::max(
            tilt, std::fabs(std::asin(std::clamp(along.y, -1.0f, 1.0f))) * zk::Mathf::Rad2Deg);
    });
    Record("hipsHeight", height);
    Record("lowestHips", lowest);
    Record("riderDriftCm", 100 * drift);
    EXPECT_TRUE(Finite(*horse) && Finite(*horse->human));
    EXPECT_GT(lowest, 0.9f * height) << "the barrel sags onto its legs";
    EXPECT_LT(tilt, 10.0f) << "the barrel pitches";
    EXPECT_LT(drift, 0.05f) << "the rider leaves the saddle";
    EXPECT_LT((horse->HipsPosition() - Vector3{0, height, horse->HipsPosition().z}).magnitude(),
              0.2f)
        << "the horse wanders without a stick";
    EXPECT_TRUE(horse->AnyHoofDown());
    EXPECT_FALSE(horse->human->killed);
}

// Ten seconds of trotting along the stick: the pace, the line, and the
// rider's seat measured against the horse's hips all the way.
TEST(Horse, TrotsAlongTheStickWithoutLosingItsRider) {
    HorseWorld hw;
    ZarvikHorse* horse = hw.Spawn();
    ASSERT_TRUE(horse && horse->human);
    hw.w.Run(0.5f);
    const Vector3 stick = Vector3(1, 0, 2).normalized();
    auto run = [&] { horse->Move(stick); };
    hw.w.Run(2, run);  // up to pace
    const Vector3 from = horse->HipsPosition();
    const Vector3 seat = horse->RiderSeatOffset();
    float drift = 0;
    hw.w.Run(10, [&] {
        run();
        drift = std::max(drift, (horse->RiderSeatOffset() - seat).magnitude());
    });
    const Vector3 travel = horse->HipsPosition() - from;
    const float speed = Vector3{travel.x, 0, travel.z}.magnitude() / 10;
    Record("trotSpeed", speed);
    Record("riderDriftCm", 100 * drift);
    EXPECT_GE(speed, 1.0f);
    EXPECT_LT(AngleBetween(travel, stick), 8.0f);
    EXPECT_LT(AngleBetween(horse->HipsForward(), stick), 15.0f);
    EXPECT_LT(drift, 0.05f);
    EXPECT_TRUE(Finite(*horse) && Finite(*horse->human));
}

TEST(Horse, TurnsTowardANewStickDirectionWithinASecond) {
    const Vector3 turns[] = {{1, 0, 0}, {-1, 0, 0}, {-1, 0, -1}, {0, 0, -1}};
    for (const Vector3& to : turns) {
        HorseWorld hw;
        ZarvikHorse* horse = hw.Spawn();
        ASSERT_TRUE(horse);
        hw.w.Run(1.5f, [&] { horse->Move({0, 0, 1}); });
        float settled = -1, t = 0;
        hw.w.Run(1.0f, [&] {
            horse->Move(to);
            t += 1.0f / 60;
            const bool on = AngleBetween(horse->HipsForward(), to) < 20;
            if (on && settled < 0) settled = t;
            if (!on) settled = -1;
        });
        SCOPED_TRACE(std::to_string(to.x) + "," + std::to_string(to.z));
        EXPECT_GE(settled, 0) << "still " << AngleBetween(horse->HipsForward(), to) << " deg off";
        Record(
            ("turnSeconds_" + std::to_string(int(to.x)) + "_" + std::to_string(int(to.z))).c_str(),
            settled);
        EXPECT_TRUE(Finite(*horse));
    }
}

// Before the first stick the heading is the horse's own (not a zero
// rotation, which would turn it to +z or worse), so a horse placed facing
// +x stays facing +x.
TEST(Horse, KeepsItsPlacedHeadingUntilTheFirstStick) {
    HorseWorld hw;
    ZarvikHorse* horse = hw.Spawn({0, 0, 0}, 90);
    ASSERT_TRUE(horse);
    const zk::Quaternion q = horse->toRot;
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                std::isfinite(q.w));
    EXPECT_LT(AngleBetween(horse->HipsTargetForward(), {1, 0, 0}), 1.0f);
    hw.w.Run(2);
    EXPECT_TRUE(Finite(*horse) && Finite(*horse->human));
    EXPECT_LT(AngleBetween(horse->HipsForward(), {1, 0, 0}), 5.0f);
    EXPECT_LT(AngleBetween(horse->HipsTargetForward(), {1, 0, 0}), 1.0f);
}

TEST(Horse, StoppedHoldsTheBodyHardAndRunningStiffensTheLegs) {
    HorseWorld hw;
    ZarvikHorse* horse = hw.Spawn();
    ASSERT_TRUE(horse && horse->hips && horse->chest && horse->leftUpperLeg &&
                horse->rightLowerArm && horse->tail2);
    struct Case {
        bool run;
        float body, legs;
    } cases[] = {{false, 10000, 5000}, {true, 1000, 10000}, {false, 10000, 5000}};
    for (const Case& c : cases) {
        hw.w.Run(0.1f, [&] {
            if (c.run)
                horse->Move({0, 0, 1});
            else
                horse->Stop();
        });
        SCOPED_TRACE(c.run ? "running" : "stopped");
        for (RagdollJoint* j : {horse->hips.get(), horse->chest.get()}) {
            EXPECT_FLOAT_EQ(j->pidRot->settings.kp, c.body);
            EXPECT_TRUE(j->pidRotWorld);
        }
        for (RagdollJoint* j : {horse->leftUpperLeg.get(), horse->rightLowerArm.get()})
            EXPECT_FLOAT_EQ(j->pidRot->settings.kp, c.legs);
        EXPECT_FLOAT_EQ(horse->tail2->pidRot->settings.kp, 1);
    }
}

// The horse reads the touch, not the rider: a touch edge it sees must still
// clear the rider's sword controller on the next physics step.
TEST(Horse, ATouchEdgeResetsTheRidersSwordOnTheNextStep) {
    for (bool edge : {true, false}) {
        HorseWorld hw;
        InputManager* input = hw.w.world.CreateGameObject("Input")->AddComponent<InputManager>();
        InputManager* saved = Registries::input;
        Registries::input = input;
        ZarvikHorse* horse = hw.Spawn();
        ASSERT_TRUE(horse && horse->human && horse->human->sword && horse->human->sword->pidPos);
        hw.w.Run(0.5f);
        PidPos* pid = horse->human->sword->pidPos.get();
        pid->errorSum = {1000, 0, 0};
        input->justDown = edge;
        input->down = edge;
        horse->UpdateEvent();
        hw.w.world.Tick(1.0 / 60.0);
        SCOPED_TRACE(edge ? "edge" : "no edge");
        if (edge)
            EXPECT_LT(pid->errorSum.magnitude(), 50.0f);
        else
            EXPECT_GT(pid->errorSum.magnitude(), 900.0f);
        Registries::input = saved;
    }
}

}  // namespace
}  // namespace zarvik
