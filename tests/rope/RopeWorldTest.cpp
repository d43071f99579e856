// The rope simulator on a bare physics scene at the game's step: ropes keep
// their length at rest, a swinging rope does not gain energy, a tear parts
// exactly one element, a fast blade never passes through a rope unseen, and
// a heavy floor with three 75 kg bodies aboard stays within its rope length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/rope/RopeWorld.h"

namespace zk::rope {
namespace {

using physics::BodyDesc;
using physics::BodyId;
using physics::BodyKind;
using physics::ColliderDesc;
using physics::ColliderId;
using physics::PhysicsScene;
using physics::ShapeType;

constexpr float kStep = 0.005f;  // seconds, the game's physics step

float Dist(const Vector3& a, const Vector3& b) {
    const Vector3 d = b - a;
    return std::sqrt(Vector3::Dot(d, d));
}

struct Fixture {
    PhysicsScene scene;
    RopeWorld ropes{scene};
    Fixture() { scene.SetSolverIterations(8); }

    BodyId Box(const Vector3& pos, const Vector3& size, float mass, BodyKind kind,
               bool continuous = false) {
        BodyDesc b;
        b.kind = kind;
        b.position = pos;
        b.mass = mass;
        b.maxAngularVelocity = 100;
        b.continuous = continuous;
        ColliderDesc c;
        c.shape.type = ShapeType::Box;
        c.shape.size = size;
        return scene.CreateBody(b, std::span<const ColliderDesc>(&c, 1));
    }
    void Step() {
        scene.Step(kStep);
        ropes.Step(kStep);
    }
    void Run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) Step();
    }
    // Kinetic plus potential energy of the rope's particles (J), y = 0 as zero.
    float Energy(RopeId r) const {
        float e = 0;
        for (int i = ropes.FirstParticle(r); i < ropes.FirstParticle(r) + ropes.ParticleCount(r);
             ++i) {
            const float w = ropes.InverseMass(i);
            if (w <= 0) continue;
            const Vector3 v = ropes.Velocities()[size_t(i)];
            e += (0.5f * Vector3::Dot(v, v) + 9.81f * ropes.Positions()[size_t(i)].y) / w;
        }
        return e;
    }
};

RopeDesc Hanging(const Vector3& top, float length, int particles) {
    RopeDesc d;
    d.start = top;
    d.end = top + Vector3{0, -length, 0};
    d.particleCount = particles;
    d.particleMass = 0.1f;
    d.startAttach.kind = AttachKind::World;
    d.startAttach.point = top;
    return d;
}

TEST(RopeWorld, KeepsItsLengthAtRestWithinOnePercent) {
    struct Case {
        const char* name;
        int particles;
        float endMass;  // kg hung on the free end (0: none)
        float length;   // metres
    };
    const Case cases[] = {
        {"bare rope", 20, 0, 2},
        {"short coarse rope", 6, 0, 1},
        {"rope holding 1 kg", 24, 1, 3},
        {"slack span", 30, 0, 0},  // tied at both ends, 1.3 times the span
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        RopeDesc d = Hanging({0, 5, 0}, c.length, c.particles);
        d.damping = 2;  // settles from its first shape within the run
        if (c.length == 0) {
            d.end = {4, 5, 0};
            d.length = 5.2f;
            d.endAttach.kind = AttachKind::World;
            d.endAttach.point = d.end;
        }
        if (c.endMass > 0) {
            BodyId weight = f.Box(d.end, {0.2f, 0.2f, 0.2f}, c.endMass, BodyKind::Dynamic);
            d.endAttach.kind = AttachKind::Body;
            d.endAttach.body = weight;
            d.endAttach.point = {};
            // As the game hangs bodies: the joint carries, the rope follows.
            d.endAttach.pushBack = false;
            d.loadJoint = true;
        }
        RopeId r = f.ropes.CreateRope(d);
        f.Run(5);
        const float rest = f.ropes.RestLength(r);
        EXPECT_LT(std::abs(f.ropes.CurrentLength(r) - rest) / rest, 0.01f);
        // At rest: nothing still swinging.
        for (int i = 0; i < f.ropes.ParticleCount(r); ++i) {
            const Vector3 v = f.ropes.Velocities()[size_t(f.ropes.FirstParticle(r) + i)];
            EXPECT_LT(std::sqrt(Vector3::Dot(v, v)), 0.1f) << "particle " << i;
        }
    }
}

TEST(RopeWorld, SwingingRopeGainsNoEnergyOverTenSeconds) {
    Fixture f;
    // Released horizontal: it falls and swings about its pin.
    RopeDesc d;
    d.start = {0, 5, 0};
    d.end = {3, 5, 0};
    d.particleCount = 24;
    d.particleMass = 0.1f;
    d.damping = 0;  // no drag: only the solver could add or take energy
    d.startAttach.kind = AttachKind::World;
    d.startAttach.point = d.start;
    RopeId r = f.ropes.CreateRope(d);
    const float e0 = f.Energy(r);
    float highest = -1e9f;
    for (int i = 0; i < int(10 / kStep); ++i) {
        f.Step();
        highest = std::max(highest, f.Energy(r));
    }
    EXPECT_LE(highest, e0 + 1e-3f * std::abs(e0));
    // And it really swung: the free end went below the pin.
    EXPECT_LT(f.ropes.Positions()[size_t(f.ropes.FirstParticle(r) + 23)].y, 4.0f);
}

TEST(RopeWorld, TearPartsExactlyOneElementAndBothPartsFall) {
    Fixture f;
    RopeDesc d;
    d.start = {-2, 5, 0};
    d.end = {2, 5, 0};
    d.length = 4.4f;
    d.particleCount = 21;
    d.startAttach.kind = AttachKind::World;
    d.startAttach.point = d.start;
    d.endAttach.kind = AttachKind::World;
    d.endAttach.point = d.end;
    RopeId r = f.ropes.CreateRope(d);
    f.Run(2);
    const int first = f.ropes.FirstParticle(r);
    const std::vector<RopeElement> before(f.ropes.Elements(r).begin(), f.ropes.Elements(r).end());
    ASSERT_EQ(before.size(), 20u);
    ASSERT_TRUE(f.ropes.TearElement(r, 10));
    f.ropes.RebuildConstraints(r);
    const auto after = f.ropes.Elements(r);
    ASSERT_EQ(after.size(), 19u);
    // Every other element is still there, in order.
    for (size_t i = 0, j = 0; i < before.size(); ++i) {
        if (i == 10) continue;
        EXPECT_EQ(after[j].particle1, before[i].particle1);
        EXPECT_EQ(after[j].particle2, before[i].particle2);
        ++j;
    }
    const float yA = f.ropes.Positions()[size_t(first + 10)].y;
    const float yB = f.ropes.Positions()[size_t(first + 11)].y;
    // The cut ends fall from the sag (about 0.9 m under the pins) and swing
    // down toward hanging straight, 2.2 and 2.0 m under them.
    float lowA = yA, lowB = yB;
    for (int i = 0; i < int(1.5f / kStep); ++i) {
        f.Step();
        lowA = std::min(lowA, f.ropes.Positions()[size_t(first + 10)].y);
        lowB = std::min(lowB, f.ropes.Positions()[size_t(first + 11)].y);
    }
    EXPECT_LT(lowA, yA - 1.0f);
    EXPECT_LT(lowB, yB - 1.0f);
    const Vector3 a = f.ropes.Positions()[size_t(first + 10)];
    const Vector3 b = f.ropes.Positions()[size_t(first + 11)];
    // The two particles of the torn element are no longer held together, and
    // each part keeps its own length.
    EXPECT_GT(Dist(a, b), 1.0f);
    float partA = 0, partB = 0;
    for (int i = 0; i < 20; ++i) {
        const float link = Dist(f.ropes.Positions()[size_t(first + i)],
                                f.ropes.Positions()[size_t(first + i + 1)]);
        if (i < 10) partA += link;
        if (i > 10) partB += link;
    }
    EXPECT_NEAR(partA, 2.2f, 0.022f);
    EXPECT_NEAR(partB, 2.0f, 0.02f);
}

TEST(RopeWorld, BladeTurningAtFortyRadiansASecondIsSeenCrossingTheRopeEveryPass) {
    // A 1 m blade, 4 mm thick, spinning about its middle at 40 rad/s (tips
    // at 20 m/s, 0.1 m a step) through a vertical rope: each pass must report
    // a contact of the blade with the rope, whichever part of the blade
    // crosses and whatever the phase.
    struct Pass {
        float ropeX;       // metres from the blade's middle
        float startAngle;  // radians of the blade before the pass
        float radius;      // rope radius, metres
    };
    const Pass passes[] = {
        {0.15f, 0.00f, 0.02f},  {0.25f, 0.05f, 0.02f},  {0.35f, 0.11f, 0.02f},
        {0.45f, 0.17f, 0.02f},  {0.48f, 0.03f, 0.01f},  {0.30f, 0.13f, 0.01f},
        {0.40f, 0.19f, 0.005f}, {0.20f, 0.07f, 0.005f},
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE(::testing::Message() << "rope at " << p.ropeX << " m, start angle "
                                          << p.startAngle << ", radius " << p.radius);
        Fixture f;
        f.scene.SetGravity({0, 0, 0});
        f.ropes.SetGravity({0, 0, 0});
        // The blade lies along its local x and turns about y; the rope stands
        // where the blade's x reaches at a quarter turn.
        physics::BodyDesc b;
        b.continuous = true;
        b.useGravity = false;
        b.mass = 1;
        b.angularDrag = 0;
        b.maxAngularVelocity = 100;
        b.rotation = Quaternion::AngleAxis(p.startAngle * 57.2957795f, {0, 1, 0});
        ColliderDesc c;
        c.shape.type = ShapeType::Box;
        c.shape.size = {1.0f, 0.05f, 0.004f};
        BodyId blade = f.scene.CreateBody(b, std::span<const ColliderDesc>(&c, 1));
        const ColliderId bladeCollider = f.scene.Colliders(blade)[0];
        f.ropes.AddCollider(bladeCollider);
        RopeDesc d = Hanging({0, 1, -p.ropeX}, 2, 21);
        d.radius = p.radius;
        d.endAttach.kind = AttachKind::World;
        d.endAttach.point = {0, -1, -p.ropeX};
        f.ropes.CreateRope(d);
        bool seen = false;
        // A quarter of a turn and a bit: the blade's x reaches -z at pi / 2.
        for (int i = 0; i < 12 && !seen; ++i) {
            f.scene.SetAngularVelocity(blade, {0, 40, 0});
            f.scene.SetLinearVelocity(blade, {});
            f.Step();
            for (const RopeContact& contact : f.ropes.contacts())
                if (contact.collider == bladeCollider) seen = true;
        }
        EXPECT_TRUE(seen);
    }
}

// A 150 kg floor, 2 x 2 m, hangs 3 m under four ropes of 0.5 kg particles,
// with three 75 kg bodies standing on it: 375 kg on 24 particles a rope,
// 750 times a particle's mass. Stretch is the farthest a rope's tie on the
// floor gets from its pin beyond the rope's length, over 5 s.
struct FloorLoad {
    float stretch = 0;       // fraction of the rope's length, the worst rope
    float jointStretch = 0;  // the same, of the load joints' anchors
    float floorDrop = 0;     // metres the floor's middle sank
};

FloorLoad HangLoadedFloor(bool loadJoint) {
    Fixture f;
    BodyId floor = f.Box({0, 2, 0}, {2, 0.2f, 2}, 150, BodyKind::Dynamic);
    for (int i = 0; i < 3; ++i)
        f.Box({-0.6f + 0.6f * float(i), 2.55f, 0}, {0.3f, 0.9f, 0.3f}, 75, BodyKind::Dynamic);
    RopeId ropes[4];
    const Vector3 corners[4] = {
        {-0.9f, 0.1f, -0.9f}, {0.9f, 0.1f, -0.9f}, {-0.9f, 0.1f, 0.9f}, {0.9f, 0.1f, 0.9f}};
    for (int i = 0; i < 4; ++i) {
        RopeDesc d;
        d.start = corners[i] + Vector3{0, 5, 0};
        d.end = corners[i] + Vector3{0, 2, 0};
        d.particleCount = 24;
        d.particleMass = 0.5f;
        d.startAttach.kind = AttachKind::World;
        d.startAttach.point = d.start;
        d.endAttach.kind = AttachKind::Body;
        d.endAttach.body = floor;
        d.endAttach.point = corners[i];
        d.endAttach.pushBack = !loadJoint;
        d.loadJoint = loadJoint;
        ropes[i] = f.ropes.CreateRope(d);
    }
    FloorLoad out;
    const float y0 = f.scene.Position(floor).y;
    for (int step = 0; step < int(5 / kStep); ++step) {
        f.Step();
        for (int i = 0; i < 4; ++i) {
            const Vector3 tie = f.scene.Position(floor) + f.scene.Rotation(floor) * corners[i];
            const Vector3 pin = corners[i] + Vector3{0, 5, 0};
            out.jointStretch = std::max(out.jointStretch, (Dist(tie, pin) - 3) / 3);
            out.stretch = std::max(
                out.stretch, (f.ropes.CurrentLength(ropes[i]) - f.ropes.RestLength(ropes[i])) /
                                 f.ropes.RestLength(ropes[i]));
        }
        out.floorDrop = std::max(out.floorDrop, y0 - f.scene.Position(floor).y);
    }
    return out;
}

TEST(RopeWorld, LoadedFloorStaysWithinItsRopesWhenTheLoadJointsCarryIt) {
    const FloorLoad joint = HangLoadedFloor(true);
    const FloorLoad particles = HangLoadedFloor(false);
    std::printf("loaded floor, load joints: rope stretch %.4f, tie stretch %.4f, drop %.3f m\n",
                double(joint.stretch), double(joint.jointStretch), double(joint.floorDrop));
    std::printf("loaded floor, particles alone: rope stretch %.4f, tie stretch %.4f, drop %.3f m\n",
                double(particles.stretch), double(particles.jointStretch),
                double(particles.floorDrop));
    ::testing::Test::RecordProperty("particlesAloneStretch", std::to_string(particles.stretch));
    EXPECT_LT(joint.stretch, 0.01f);
    EXPECT_LT(joint.jointStretch, 0.005f);
    EXPECT_LT(joint.floorDrop, 0.03f);
}

}  // namespace
}  // namespace zk::rope
