// Bodies made from kept Bullet objects (made ahead, or parked when switched
// off) against bodies made new.
#include <gtest/gtest.h>

#include <vector>

#include "tests/physics/PhysicsTestScene.h"

namespace zk::physics {
namespace {

using test::kStep;
using test::TestScene;

// A hull (a drum's shard) and a box on the ground, either made new each time
// or made from kept objects: prepared ahead for the hull, parked and made
// again for the box, which is switched off for a while in the middle.
struct Pile {
    TestScene t;
    bool keep;
    ColliderDesc hull, box;
    BodyId hullBody, boxBody;
    PreparedBodyId hullPrepared, boxParked;

    explicit Pile(bool keepObjects) : keep(keepObjects) {
        t.Ground();
        hull.shape.type = ShapeType::ConvexMesh;
        hull.shape.points = {{-0.3f, 0, -0.2f}, {0.3f, 0, -0.2f}, {0, 0, 0.35f},
                             {0, 0.4f, 0},      {0.1f, -0.1f, 0}, {-0.2f, 0.2f, 0.1f}};
        hull.friction = 0.4f;
        box.shape.type = ShapeType::Box;
        box.shape.size = {0.4f, 0.3f, 0.5f};
        box.bounciness = 0.2f;
        if (keep) hullPrepared = t.scene.PrepareBody(std::span<const ColliderDesc>(&hull, 1));
        boxBody = Make(box, {0.2f, 1.0f, 0}, Quaternion::Euler(10, 20, 30), boxParked);
    }
    BodyId Make(const ColliderDesc& c, const Vector3& at, const Quaternion& q,
                PreparedBodyId prepared) {
        BodyDesc d;
        d.position = at;
        d.rotation = q;
        d.mass = 2;
        return keep ? t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1), prepared)
                    : t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
    }
    // Where both bodies are, step by step.
    std::vector<float> Run() {
        std::vector<float> track;
        for (int i = 0; i < 600; ++i) {
            if (i == 100)
                hullBody = Make(hull, {0, 2, 0}, Quaternion::Euler(40, 0, 15), hullPrepared);
            if (i == 250) {
                if (keep)
                    boxParked = t.scene.ParkBody(boxBody);
                else
                    t.scene.DestroyBody(boxBody);
            }
            if (i == 300) {
                boxBody = Make(box, {-0.1f, 1.5f, 0.1f}, Quaternion::Euler(0, 45, 80), boxParked);
                t.scene.SetAngularVelocity(boxBody, {0, 3, 0});
            }
            t.scene.Step(kStep);
            for (BodyId b : {hullBody, boxBody}) {
                if (!t.scene.IsBodyValid(b)) continue;
                const Vector3 p = t.scene.Position(b), v = t.scene.LinearVelocity(b),
                              w = t.scene.AngularVelocity(b);
                const Quaternion q = t.scene.Rotation(b);
                track.insert(track.end(),
                             {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z});
            }
        }
        return track;
    }
};

TEST(PreparedBodies, MadeFromKeptObjectsTheyMoveExactlyAsNewOnes) {
    Pile fresh(false), kept(true);
    EXPECT_TRUE(kept.t.scene.IsPreparedValid(kept.hullPrepared));
    const std::vector<float> a = fresh.Run();
    const std::vector<float> b = kept.Run();
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    EXPECT_EQ(differ, 0u) << "of " << a.size() << " figures";
    // The kept objects were used up, and the run did something.
    EXPECT_FALSE(kept.t.scene.IsPreparedValid(kept.hullPrepared));
    EXPECT_FALSE(kept.t.scene.IsPreparedValid(kept.boxParked));
    EXPECT_LT(kept.t.scene.Position(kept.hullBody).y, 0.5f);
}

TEST(PreparedBodies, StaleAndDroppedOnesAreRefusedQuietly) {
    TestScene t;
    ColliderDesc c;
    c.shape.type = ShapeType::Sphere;
    const PreparedBodyId p = t.scene.PrepareBody(std::span<const ColliderDesc>(&c, 1));
    t.scene.DropPrepared(p);
    EXPECT_FALSE(t.scene.IsPreparedValid(p));
    t.scene.DropPrepared(p);  // twice: nothing
    // A stale one builds anew.
    const BodyId b = t.scene.CreateBody({}, std::span<const ColliderDesc>(&c, 1), p);
    EXPECT_TRUE(t.scene.IsBodyValid(b));
    EXPECT_EQ(t.scene.Colliders(b).size(), 1u);
}

}  // namespace
}  // namespace zk::physics
