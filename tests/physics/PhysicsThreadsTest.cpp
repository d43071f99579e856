// A scene steps to the same bits on one thread and on four. Fast
// (continuous) bodies are the hard case: their swept integration reads the
// poses of bodies integrated before them, and their predictive contacts go
// into shared lists, so any of that done side by side would follow the
// threads' timing.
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

// A crowd of small blocks and spheres thrown fast at a floor, a wall and
// each other: the swept integration and its predictive contacts run every
// step for dozens of bodies, more than one chunk of Bullet's per-body loops.
std::vector<Pose> Throw(int threads) {
    PhysicsThreads::SetCount(threads);
    TestScene t;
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
    for (int step = 0; step < 120; ++step) t.scene.Step(kStep);
    std::vector<Pose> poses;
    for (BodyId b : bodies) poses.push_back({t.scene.Position(b), t.scene.Rotation(b)});
    PhysicsThreads::SetCount(1);
    return poses;
}

TEST(PhysicsThreads, FastBodiesStepTheSameOnOneAndFourThreads) {
    const std::vector<Pose> one = Throw(1);
    const std::vector<Pose> four = Throw(4);
    ASSERT_EQ(one.size(), four.size());
    int moved = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "body " << i);
        EXPECT_EQ(one[i].position.x, four[i].position.x);
        EXPECT_EQ(one[i].position.y, four[i].position.y);
        EXPECT_EQ(one[i].position.z, four[i].position.z);
        EXPECT_EQ(one[i].rotation.x, four[i].rotation.x);
        EXPECT_EQ(one[i].rotation.w, four[i].rotation.w);
        if (one[i].position.z < 0) ++moved;
    }
    // The throw reached the wall's side: the scene did what it is for.
    EXPECT_GT(moved, 60);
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
