// A scene steps to the same bits on one thread and on four. Each case is a
// part of the step that runs side by side and whose result would follow the
// threads' timing if its shared lists were filled in the order the threads
// happen to finish:
// - fast (continuous) bodies: their swept integration reads the poses of
//   bodies integrated before them, and their predictive contacts go into
//   shared lists;
// - the narrow phase: manifolds made and released by hundreds of pairs in
//   one loop, whose list order is the order the solver takes contacts in.
#include <gtest/gtest.h>

#include <vector>
#ifdef __linux__
#include <sched.h>
#endif

#include "engine/physics/PhysicsThreads.h"
#include "tests/physics/PhysicsTestScene.h"

namespace zk::physics::test {
namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

struct Outcome {
    std::vector<Pose> poses;
    int enters = 0, exits = 0;  // contact events over the run
};

using Build = std::vector<BodyId> (*)(TestScene&);

Outcome Step(int threads, Build build, int steps) {
    PhysicsThreads::SetCount(threads);
    Outcome run;
    {
        TestScene t;
        const std::vector<BodyId> bodies = build(t);
        for (int step = 0; step < steps; ++step) {
            t.scene.Step(kStep);
            for (const ContactEvent& e : t.scene.contactEvents()) {
                run.enters += e.phase == ContactPhase::Enter;
                run.exits += e.phase == ContactPhase::Exit;
            }
        }
        for (BodyId b : bodies) run.poses.push_back({t.scene.Position(b), t.scene.Rotation(b)});
    }
    PhysicsThreads::SetCount(1);
    return run;
}

void ExpectSameBits(const Outcome& one, const Outcome& four) {
    ASSERT_EQ(one.poses.size(), four.poses.size());
    for (size_t i = 0; i < one.poses.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "body " << i);
        const Pose &a = one.poses[i], &b = four.poses[i];
        EXPECT_EQ(a.position.x, b.position.x);
        EXPECT_EQ(a.position.y, b.position.y);
        EXPECT_EQ(a.position.z, b.position.z);
        EXPECT_EQ(a.rotation.x, b.rotation.x);
        EXPECT_EQ(a.rotation.y, b.rotation.y);
        EXPECT_EQ(a.rotation.w, b.rotation.w);
    }
    EXPECT_EQ(one.enters, four.enters);
    EXPECT_EQ(one.exits, four.exits);
}

// The run on one thread, once it has matched the run on four.
Outcome SameOnOneAndFourThreads(Build build, int steps) {
    const Outcome one = Step(1, build, steps);
    ExpectSameBits(one, Step(4, build, steps));
    return one;
}

// A crowd of small blocks and spheres thrown fast at a floor, a wall and
// each other: the swept integration and its predictive contacts run every
// step for dozens of bodies, more than one chunk of Bullet's per-body loops.
std::vector<BodyId> Throw(TestScene& t) {
    t.Box({0, -0.5f, 0}, {20, 1, 20}, 0, BodyKind::Static);
    t.Box({0, 1, -2}, {20, 2, 0.2f}, 0, BodyKind::Static);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 120; ++i) {
        const float x = float(i % 12) * 0.3f - 1.8f;
        const float y = 0.3f + float(i / 12) * 0.25f;
        BodyId b =
            i % 2 ? t.Sphere({x, y, 0.5f}, 0.05f, 1) : t.Box({x, y, 0.5f}, {0.1f, 0.04f, 0.1f}, 1);
        t.scene.SetContinuous(b, true);
        // Towards the wall and down, each a little across its neighbours.
        t.scene.SetLinearVelocity(b, {float(i % 5) - 2.0f, -6.0f - float(i % 3), -25.0f});
        t.scene.SetAngularVelocity(b, {float(i % 7), 3, 0});
        bodies.push_back(b);
    }
    return bodies;
}

// Two rows of fast spheres fired head-on, lane by lane, the rows far apart
// in body order: each sphere's swept integration meets one of the other row,
// integrated before it or not yet.
std::vector<BodyId> HeadOn(TestScene& t) {
    std::vector<BodyId> bodies;
    for (int row = 0; row < 2; ++row)
        for (int lane = 0; lane < 60; ++lane) {
            const float side = row == 0 ? 1.0f : -1.0f;
            BodyId b =
                t.Sphere({float(lane) * 0.3f, 2, side * (1 + float(lane % 7) * 0.01f)}, 0.05f, 1);
            t.scene.SetContinuous(b, true);
            t.scene.SetLinearVelocity(b, {0, 0, -side * 30});
            bodies.push_back(b);
        }
    return bodies;
}

TEST(PhysicsThreads, FastBodiesStepTheSameOnOneAndFourThreads) {
    const Outcome one = SameOnOneAndFourThreads(Throw, 120);
    int moved = 0;
    for (const Pose& p : one.poses) moved += p.position.z < 0;
    // The throw reached the wall's side: the scene did what it is for.
    EXPECT_GT(moved, 60);

    EXPECT_GT(SameOnOneAndFourThreads(HeadOn, 40).enters, 40) << "the rows met";
}

// Boxes and spheres dropped as a loose, tumbling heap: on landing and while
// the heap spreads, pairs all over it make and drop manifolds in the same
// steps, many chunks of the narrow phase's loop apart.
std::vector<BodyId> Heap(TestScene& t) {
    t.Ground();
    std::vector<BodyId> bodies;
    for (int i = 0; i < 160; ++i) {
        const float x = float(i % 4) * 0.22f + float(i / 40) * 0.05f;
        const float z = float((i / 4) % 4) * 0.22f;
        const float y = 0.2f + float(i / 16) * 0.25f;
        const Quaternion tilt = Quaternion::Euler(float(i * 37 % 90), float(i * 53 % 180), 0);
        BodyId b = i % 3 ? t.Box({x, y, z}, {0.18f, 0.1f, 0.14f}, 1, BodyKind::Dynamic, tilt)
                         : t.Sphere({x, y, z}, 0.09f, 1);
        t.scene.SetAngularVelocity(b, {float(i % 5) - 2.0f, 0, float(i % 3) - 1.0f});
        bodies.push_back(b);
    }
    return bodies;
}

TEST(PhysicsThreads, ContactsComingAndGoingStepTheSameOnOneAndFourThreads) {
    const Outcome one = SameOnOneAndFourThreads(Heap, 300);
    // Contacts did come and go all over the heap.
    EXPECT_GT(one.enters, 300);
    EXPECT_GT(one.exits, 100);
}

#ifdef __linux__
// Pinned to fewer cores (taskset, a small container), the program asks for no
// more threads than it may run.
TEST(PhysicsThreads, DefaultCountFollowsTheCoresTheProcessMayUse) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) cores.push_back(c);
    for (size_t n : {size_t(1), size_t(2), size_t(8)}) {
        if (n > cores.size()) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < n; ++i) CPU_SET(cores[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof(some), &some), 0);
        EXPECT_EQ(PhysicsThreads::DefaultCount(), std::min(int(n), 4)) << n << " cores";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
}
#endif

}  // namespace
}  // namespace zk::physics::test
