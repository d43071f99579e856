// Contact and trigger events, impulses, ignored pairs, layers and the swept
// test of fast blades.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

namespace zk::physics::test {
namespace {

// Drives the physics scene directly, by body and collider ids, and checks its contact events, mass
// properties, queries and force handling against hand-worked values. Each test owns its TestScene,
// so nothing carries over between tests. The usual path is to create bodies, step, and read
// contactEvents() after every step, since a later step replaces the list. Either body of a pair
// can be reported as A, so this helper accepts both orders, and a test that reads a normal or an
// impulse must turn its sign to suit.
bool IsPair(const ContactEvent& e, BodyId a, BodyId b) {
    return (e.bodyA == a && e.bodyB == b) || (e.bodyA == b && e.bodyB == a);
}

// Sees the latest step only, so a test that wants totals over time has to call it after each step
// and add up the results.
int Count(const PhysicsScene& s, BodyId a, BodyId b, ContactPhase phase) {
    int n = 0;
    for (const ContactEvent& e : s.contactEvents())
        if (IsPair(e, a, b) && e.phase == phase) ++n;
    return n;
}

TEST(Contact, EnterOncePerPairStayWhileTouchingExitOnSeparation) {
    TestScene t;
    BodyId ground = t.Ground();
    BodyId ball = t.Sphere({0, 0.5f, 0}, 0.1f, 1);
    BodyId box = t.Box({2, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, 1);
    int enters = 0, stays = 0, exits = 0, boxEnters = 0;
    // The ball falls 0.4 m in about 57 steps of 0.005 s, which leaves well over 300 of the 400 for
    // resting contact. That is why more than 200 stays can be asked for.
    for (int i = 0; i < 400; ++i) {
        t.scene.Step(kStep);
        enters += Count(t.scene, ground, ball, ContactPhase::Enter);
        stays += Count(t.scene, ground, ball, ContactPhase::Stay);
        exits += Count(t.scene, ground, ball, ContactPhase::Exit);
        boxEnters += Count(t.scene, ground, box, ContactPhase::Enter);
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(boxEnters, 1);
    // A resting ball must not flicker: one lost contact would give an exit here and a second enter
    // above.
    EXPECT_EQ(exits, 0);
    EXPECT_GT(stays, 200);
    // The reported normal points toward collider A.
    for (const ContactEvent& e : t.scene.contactEvents()) {
        if (!IsPair(e, ground, ball)) continue;
        ASSERT_FALSE(e.points.empty());
        // The normal points toward A, so it is up when the ball is A and down when the ground is.
        float up = e.bodyA == ball ? 1.0f : -1.0f;
        EXPECT_NEAR(e.points[0].normal.y, up, 1e-3f);
        EXPECT_NEAR(e.points[0].point.y, 0, 0.01f);
    }
    t.scene.Teleport(ball, {0, 2, 0}, {});
    // The first step after the teleport finds the pair apart and reports the exit. The next one
    // must stay silent, or listeners would hear of the same separation twice.
    t.scene.Step(kStep);
    EXPECT_EQ(Count(t.scene, ground, ball, ContactPhase::Exit), 1);
    t.scene.Step(kStep);
    EXPECT_EQ(Count(t.scene, ground, ball, ContactPhase::Exit), 0);
}

TEST(Contact, ImpactImpulseOfADropMatchesTheMomentum) {
    for (float mass : {0.5f, 2.0f, 20.0f}) {
        SCOPED_TRACE(testing::Message() << "mass " << mass);
        TestScene t;
        BodyId ground = t.Ground();
        // The box is 0.2 high, so its lower face starts at 1.0 and falls exactly 1 m.
        BodyId box = t.Box({0, 1.1f, 0}, {0.2f, 0.2f, 0.2f}, mass);
        Vector3 impact;
        float speedBefore = 0;
        bool entered = false;
        for (int i = 0; i < 300; ++i) {
            // Read before the step, because the step that reports the contact has already taken
            // the speed away.
            Vector3 v = t.scene.LinearVelocity(box);
            t.scene.Step(kStep);
            for (const ContactEvent& e : t.scene.contactEvents()) {
                // Stay events pass as well, so the impulse checked at the end comes from the last
                // event of the contact, not necessarily from the enter.
                if (!IsPair(e, ground, box) || e.phase == ContactPhase::Exit) continue;
                if (e.phase == ContactPhase::Enter) {
                    entered = true;
                    speedBefore = -v.y;
                }
                // Turned so that the impulse is the one acting on the box, whichever side the box
                // was reported on.
                impact = e.bodyA == box ? e.impactImpulse : -e.impactImpulse;
            }
        }
        ASSERT_TRUE(entered);
        // sqrt(2 * 9.81 * 1) is 4.43 m/s, the same for all three masses.
        EXPECT_NEAR(speedBefore, std::sqrt(2 * 9.81f * 1.0f), 0.1f);
        // For 2 kg that is about 8.9 N s. The tolerance grows with the mass, so light and heavy
        // boxes are held to the same 5 percent.
        EXPECT_NEAR(impact.y, mass * speedBefore, 0.05f * mass * speedBefore);
        EXPECT_NEAR(impact.x, 0, 0.01f * mass);
    }
}

TEST(Contact, IgnoredPairNeverTouches) {
    for (bool whileResting : {false, true}) {
        SCOPED_TRACE(whileResting ? "ignored while resting" : "ignored before");
        TestScene t;
        BodyId floor = t.Box({0, 0, 0}, {2, 0.2f, 2}, 0, BodyKind::Static);
        BodyId below = t.Box({0, -3, 0}, {4, 0.2f, 4}, 0, BodyKind::Static);
        BodyId box = t.Box({0, 0.4f, 0}, {0.2f, 0.2f, 0.2f}, 1);
        // Given as floor then box here and as box then floor in the other pass: the order of the
        // two must not matter.
        if (!whileResting) t.scene.IgnoreCollision(t.C(floor), t.C(box), true);
        t.Run(0.5f);
        if (whileResting) {
            // Floor and box are both 0.2 high, so resting means 0.1 + 0.1 above the floor's
            // centre. This proves that there was a contact to break.
            EXPECT_NEAR(t.scene.Position(box).y, 0.2f, 0.01f);
            t.scene.IgnoreCollision(t.C(box), t.C(floor), true);
        }
        EXPECT_TRUE(t.scene.IsIgnored(t.C(floor), t.C(box)));
        int touches = 0;
        for (int i = 0; i < 300; ++i) {
            t.scene.Step(kStep);
            // Exits are left out, since ignoring a pair that is touching may properly end its
            // contact with one.
            touches += Count(t.scene, floor, box, ContactPhase::Enter) +
                       Count(t.scene, floor, box, ContactPhase::Stay);
        }
        EXPECT_EQ(touches, 0);
        // The lower floor's top is at -2.9, and half the box comes on top of that.
        EXPECT_NEAR(t.scene.Position(box).y, -2.8f, 0.01f);  // on the lower floor
        (void)below;
    }
}

TEST(Contact, RestoringAnIgnoredPairThatOverlapsCollidesAgain) {
    TestScene t;
    BodyId floor = t.Box({0, 0, 0}, {2, 0.2f, 2}, 0, BodyKind::Static);
    // The floor's top is at 0.1 and the box's lower face at 0.05, so they overlap by 5 cm from the
    // start.
    BodyId box = t.Box({0, 0.15f, 0}, {0.2f, 0.2f, 0.2f}, 1);
    // Without gravity the box stays in the overlap while the pair is ignored, instead of dropping
    // out of it.
    t.scene.SetUseGravity(box, false);
    t.scene.IgnoreCollision(t.C(floor), t.C(box), true);
    t.Run(0.1f);
    t.scene.IgnoreCollision(t.C(floor), t.C(box), false);
    // One step must be enough: the pair has not moved, so it has to be found again by the change
    // of the ignore alone.
    t.scene.Step(kStep);
    EXPECT_EQ(Count(t.scene, floor, box, ContactPhase::Enter), 1);
}

TEST(Contact, LayerMatrixSeparatesLayers) {
    TestScene t;
    // Set as (3, 5) and read back as (5, 3) below: the matrix is symmetric.
    t.scene.SetLayerCollision(3, 5, false);
    BodyDesc d;
    d.kind = BodyKind::Static;
    d.layer = 3;
    ColliderDesc c;
    c.shape.size = {4, 0.2f, 4};
    BodyId floor = t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
    BodyDesc db;
    db.position = {0, 0.5f, 0};
    db.layer = 5;
    ColliderDesc cb;
    cb.shape.size = {0.2f, 0.2f, 0.2f};
    BodyId box = t.scene.CreateBody(db, std::span<const ColliderDesc>(&cb, 1));
    t.Run(0.5f);
    // In 0.5 s the box falls about 1.2 m, from 0.5 to -0.7, straight through the floor.
    EXPECT_LT(t.scene.Position(box).y, -0.5f);
    EXPECT_FALSE(t.scene.GetLayerCollision(5, 3));
    // Moving the box to a colliding layer while it overlaps makes it collide.
    t.scene.Teleport(box, {0, 0.15f, 0}, {});
    // The fall left the box at nearly 5 m/s. Without this it would start inside the floor still
    // moving down at that speed.
    t.scene.SetLinearVelocity(box, {});
    t.scene.SetLayer(box, 0);
    t.Run(1.5f);
    EXPECT_NEAR(t.scene.Position(box).y, 0.2f, 0.02f);
    (void)floor;
}

TEST(Contact, TriggerReportsEntryAndExitWithoutPushing) {
    TestScene t;
    BodyId zone = t.Box({0, 0, 0}, {1, 0.2f, 1}, 0, BodyKind::Static);
    BodyDesc d;
    d.kind = BodyKind::Static;
    d.position = {0, 0, 0};
    ColliderDesc c;
    c.shape.size = {1, 0.2f, 1};
    c.isTrigger = true;
    // The solid box is removed before the first step, so the ball meets only the trigger that
    // takes its place and its variable.
    t.scene.DestroyBody(zone);
    zone = t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
    ASSERT_TRUE(t.scene.IsTrigger(t.C(zone)));
    BodyId ball = t.Sphere({0, 1, 0}, 0.05f, 1);
    int enters = 0, exits = 0, stays = 0;
    for (int i = 0; i < 200; ++i) {
        t.scene.Step(kStep);
        for (const ContactEvent& e : t.scene.contactEvents()) {
            if (!IsPair(e, zone, ball)) continue;
            EXPECT_TRUE(e.trigger);
            // The comparison adds 1 or 0, so each counter takes in its own phase.
            enters += e.phase == ContactPhase::Enter;
            exits += e.phase == ContactPhase::Exit;
            stays += e.phase == ContactPhase::Stay;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // A trigger reports the two crossings and nothing in between, so code that needs to know who
    // is inside must keep count itself.
    EXPECT_EQ(stays, 0);
    // Also shows that the zone did not hold the ball up: in 1 s it falls nearly 5 m.
    EXPECT_LT(t.scene.Position(ball).y, -0.5f);
}

// A 1 m blade turning at 40 rad/s about its hilt moves its tip 0.2 m per
// step, twice the thickness of the limb it must not miss.
TEST(Contact, FastBladeReportsTheLimbItCrosses) {
    // The blade turns 0.2 rad a step, so these starting angles shift where its steps land relative
    // to the limb. A plain overlap test might pass for some of them and miss at others.
    for (float start : {0.0f, 0.03f, 0.07f, 0.11f, 0.16f}) {
        SCOPED_TRACE(testing::Message() << "start angle " << start);
        TestScene t;
        t.scene.SetGravity({0, 0, 0});
        BodyDesc limbDesc;
        limbDesc.kind = BodyKind::Dynamic;
        limbDesc.mass = 3;
        limbDesc.position = {0, 0, 0.85f};
        ColliderDesc limbShape;
        limbShape.shape.type = ShapeType::Capsule;
        limbShape.shape.radius = 0.05f;
        limbShape.shape.height = 0.4f;
        BodyId limb = t.scene.CreateBody(limbDesc, std::span<const ColliderDesc>(&limbShape, 1));

        BodyDesc bladeDesc;
        bladeDesc.mass = 1;
        // Must be above the 40 rad/s given below, or the clamp would slow the blade and the test
        // would lose its point.
        bladeDesc.maxAngularVelocity = 100;
        // Asks for the swept test. At this speed the blade can be in front of the limb on one step
        // and behind it on the next, without ever overlapping it.
        bladeDesc.continuous = true;
        bladeDesc.useGravity = false;
        // Hilt at the origin, blade along its local +x; it turns about +y.
        Quaternion rot = Quaternion::AngleAxis(-90 + start * Mathf::Rad2Deg - 60, {0, 1, 0});
        bladeDesc.rotation = rot;
        // The body's position is the blade's middle, half its length from the hilt, turned along
        // with it.
        bladeDesc.position = rot * Vector3{0.5f, 0, 0};
        ColliderDesc bladeShape;
        bladeShape.shape.size = {1.0f, 0.05f, 0.01f};
        BodyId blade = t.scene.CreateBody(bladeDesc, std::span<const ColliderDesc>(&bladeShape, 1));
        JointDesc hinge;
        // No second body is set, so the blade is pinned to the world.
        hinge.bodyA = blade;
        hinge.anchor = {-0.5f, 0, 0};
        // Only the shifts are locked. The hilt stays where it is and the blade can still turn.
        for (auto& m : hinge.linear) m = Motion::Locked;
        t.scene.CreateJoint(hinge);
        t.scene.SetAngularVelocity(blade, {0, 40, 0});
        // The middle moves at w x r, 40 * 0.5 = 20 m/s. Starting it at that speed agrees with the
        // pin, so the joint does not eat up the spin on the first step.
        t.scene.SetLinearVelocity(blade, Vector3::Cross({0, 40, 0}, rot * Vector3{0.5f, 0, 0}));
        bool hit = false;
        // The blade starts about 60 degrees short of the limb and needs some five steps to reach
        // it. Stopping at the first hit keeps that enter from being overwritten by a later step.
        for (int i = 0; i < 20 && !hit; ++i) {
            t.scene.Step(kStep);
            hit = Count(t.scene, blade, limb, ContactPhase::Enter) > 0;
        }
        EXPECT_TRUE(hit);
    }
}

TEST(Contact, AngularVelocityIsClampedAfterTheSolver) {
    TestScene t;
    t.scene.SetGravity({0, 0, 0});
    BodyId box = t.Box({0, 0, 0}, {0.2f, 0.2f, 0.2f}, 1);
    t.scene.SetMaxAngularVelocity(box, 7);
    Quaternion before = t.scene.Rotation(box);
    // On this small cube the torque would give hundreds of rad/s in a single step, far past the
    // limit of 7.
    t.scene.AddTorque(box, {0, 1000, 0}, ForceMode::Force);
    t.scene.Step(kStep);
    EXPECT_NEAR(t.scene.AngularVelocity(box).magnitude(), 7, 1e-3f);
    // The pose moved with the clamped speed, not the unclamped one.
    EXPECT_NEAR(AngleDeg(before, t.scene.Rotation(box)), 7 * kStep * Mathf::Rad2Deg, 0.01f);
}

TEST(Shapes, CapsuleInertiaIsCylinderPlusCaps) {
    TestScene t;
    BodyDesc d;
    d.mass = 10;
    ColliderDesc c;
    c.shape.type = ShapeType::Capsule;
    c.shape.radius = 0.1f;
    // The height includes both caps, so twice the radius leaves no straight part.
    c.shape.height = 0.2f;  // no cylinder: a sphere
    BodyId sphere = t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
    // 2/5 m r^2 = 0.4 * 10 * 0.01 = 0.04, the same about each axis.
    EXPECT_NEAR(t.scene.InertiaTensor(sphere).x, 0.4f * 10 * 0.01f, 1e-5f);
    EXPECT_NEAR(t.scene.InertiaTensor(sphere).y, 0.4f * 10 * 0.01f, 1e-5f);
    c.shape.height = 10.2f;  // long: nearly a rod
    // Axis 2 is z, so z carries the small axial inertia and x the large one.
    c.shape.axis = 2;
    BodyId rod = t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
    Vector3 I = t.scene.InertiaTensor(rod);
    // Between a 10 m and a 10.2 m rod; axially a solid cylinder, where the
    // bounding box would give a third more.
    EXPECT_GT(I.x, 10 * 100.0f / 12);
    EXPECT_LT(I.x, 10 * 10.2f * 10.2f / 12);
    EXPECT_NEAR(I.z, 10 * 0.01f / 2, 10 * 0.01f / 2 * 0.02f);
    EXPECT_LT(I.z, I.x);
}

TEST(Shapes, CylinderRollsOnItsSideWithSolidInertia) {
    TestScene t;
    t.Ground();
    BodyDesc d;
    d.mass = 20;
    d.position = {0, 0.31f, 0};
    // Without drag on the spin, contact with the ground is what sets the rolling speed.
    d.angularDrag = 0;
    d.maxAngularVelocity = 100;
    ColliderDesc c;
    c.shape.type = ShapeType::Cylinder;
    c.shape.radius = 0.3f;
    c.shape.height = 0.9f;
    c.shape.axis = 2;  // lying along z, free to roll along x
    BodyId drum = t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
    Vector3 I = t.scene.InertiaTensor(drum);
    EXPECT_NEAR(I.z, 20 * 0.09f / 2, 1e-4f);
    // A solid cylinder across its axis has m (3 r^2 + h^2) / 12, here 20 * 1.08 / 12 = 1.8.
    EXPECT_NEAR(I.x, 20 * (3 * 0.09f + 0.81f) / 12, 1e-4f);
    t.Run(0.3f);
    // Resting on its curved side at its radius, not on a facet or an end.
    EXPECT_NEAR(t.scene.Position(drum).y, 0.3f, 0.01f);
    // The drum starts by sliding without spin. Friction slows it and turns it until the two speeds
    // agree, which for a solid cylinder is at two thirds of the start, about 1.33 m/s.
    t.scene.SetLinearVelocity(drum, {2, 0, 0});
    t.Run(1.0f);
    // It rolls: the spin matches the speed (v = w r) and the height stays.
    Vector3 v = t.scene.LinearVelocity(drum), w = t.scene.AngularVelocity(drum);
    // Checked first because the tolerance of the next line is a share of this speed, and a drum at
    // rest would say nothing about rolling.
    EXPECT_GT(v.x, 0.5f);
    // Rolling toward +x turns the drum the negative way about z, hence the sign.
    EXPECT_NEAR(-w.z * 0.3f, v.x, 0.1f * v.x);
    EXPECT_NEAR(t.scene.Position(drum).y, 0.3f, 0.01f);
}

TEST(Shapes, ConvexHullRestsOnItsLowestPoint) {
    TestScene t;
    t.Ground();
    // A square pyramid, apex up, base 0.4 m wide, 0.3 m tall.
    BodyDesc d;
    d.position = {0, 0.5f, 0};
    ColliderDesc c;
    c.shape.type = ShapeType::ConvexMesh;
    c.shape.points = {
        {-0.2f, 0, -0.2f}, {0.2f, 0, -0.2f}, {0.2f, 0, 0.2f}, {-0.2f, 0, 0.2f}, {0, 0.3f, 0}};
    BodyId hull = t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
    t.Run(1.5f);
    // The points are given from the middle of the base, so a position of 0 means the base lies on
    // the ground. The position is this origin, not the centre of mass higher up.
    EXPECT_NEAR(t.scene.Position(hull).y, 0, 0.01f);
    EXPECT_LT(AngleDeg(t.scene.Rotation(hull), {}), 1.0f);
    RaycastHitData hit;
    // The ray comes straight down on the apex, the one point of the hull that is 0.3 high.
    ASSERT_TRUE(t.scene.Raycast({0, 2, 0}, {0, -1, 0}, 5, hit));
    EXPECT_EQ(hit.body, hull);
    EXPECT_NEAR(hit.point.y, 0.3f, 0.01f);
}

TEST(Shapes, CompoundCentreOfMassAndColliderIds) {
    TestScene t;
    t.scene.SetGravity({0, 0, 0});
    BodyDesc d;
    d.mass = 2;
    ColliderDesc parts[2];
    parts[0].shape.size = {0.2f, 0.2f, 0.2f};
    parts[0].shape.center = {-0.5f, 0, 0};
    parts[1].shape.size = {0.2f, 0.2f, 0.2f};
    parts[1].shape.center = {0.5f, 0, 0};
    parts[1].userData = 9;
    BodyId body = t.scene.CreateBody(d, parts);
    // Two equal parts at -0.5 and 0.5 balance at the origin, where no shape is.
    EXPECT_NEAR(t.scene.WorldCenterOfMass(body).x, 0, 1e-5f);
    EXPECT_NEAR(t.scene.Position(body).x, 0, 1e-5f);
    RaycastHitData hit;
    ASSERT_TRUE(t.scene.Raycast({0.5f, 1, 0}, {0, -1, 0}, 5, hit));
    // Collider ids come in the order in which the parts were passed, which is how the caller tells
    // them apart.
    EXPECT_EQ(hit.collider, t.scene.Colliders(body)[1]);
    EXPECT_EQ(t.scene.ColliderUserData(hit.collider), 9u);
    EXPECT_NEAR(hit.distance, 0.9f, 1e-3f);
}

TEST(Queries, RaycastNearestAndAllSortedByDistance) {
    TestScene t;
    // Created before the nearer box, so hits returned in creation order would fail the sorting
    // checks.
    BodyId far = t.Box({0, 0, 5}, {1, 1, 0.2f}, 0, BodyKind::Static);
    BodyId near = t.Box({0, 0, 2}, {1, 1, 0.2f}, 0, BodyKind::Static);
    BodyDesc d;
    d.kind = BodyKind::Static;
    d.position = {0, 0, 3.5f};
    d.layer = 4;
    ColliderDesc c;
    c.shape.size = {1, 1, 0.2f};
    BodyId mid = t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
    d.position = {0, 0, 1};
    d.layer = 0;
    c.isTrigger = true;
    BodyId zone = t.scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));

    RaycastHitData hit;
    // All layers, but no triggers: the zone at z = 1 is in front of everything and must be
    // skipped.
    ASSERT_TRUE(t.scene.Raycast({0, 0, 0}, {0, 0, 1}, 10, hit, {0xffffffffu, false}));
    EXPECT_EQ(hit.body, near);
    // The box's centre is at 2 and it is 0.2 thick, so its face is at 1.9.
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    // 1.5 m ends short of that face, so the ray must report no hit at all.
    EXPECT_FALSE(t.scene.Raycast({0, 0, 0}, {0, 0, 1}, 1.5f, hit, {0xffffffffu, false}));

    RaycastHitData hits[8];
    int n = t.scene.RaycastAll({0, 0, 0}, {0, 0, 1}, 10, hits);
    // Without a filter both the trigger and the box on layer 4 are included.
    ASSERT_EQ(n, 4);
    EXPECT_EQ(hits[0].body, zone);
    EXPECT_EQ(hits[1].body, near);
    EXPECT_EQ(hits[2].body, mid);
    EXPECT_EQ(hits[3].body, far);
    // The mask clears bit 4, which drops the middle box, and the flag drops the trigger. The two
    // hits left exactly fill the span of two.
    n = t.scene.RaycastAll({0, 0, 0}, {0, 0, 1}, 10, std::span(hits, 2), {~(1u << 4), false});
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].body, near);
    EXPECT_EQ(hits[1].body, far);
}

TEST(Queries, OverlapSphereFindsEachColliderOnce) {
    TestScene t;
    BodyId a = t.Box({0, 0, 0}, {1, 1, 1}, 0, BodyKind::Static);
    BodyId b = t.Sphere({1.2f, 0, 0}, 0.3f, 1);
    t.Sphere({3, 0, 0}, 0.3f, 1);
    std::vector<ColliderId> found;
    // The query reaches from 0.4 to 1.0 along x. The box ends at 0.5 and the near ball begins at
    // 0.9, so both are touched; the far ball begins at 2.7.
    EXPECT_EQ(t.scene.OverlapSphere({0.7f, 0, 0}, 0.3f, found), 2);
    EXPECT_NE(std::find(found.begin(), found.end(), t.C(a)), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), t.C(b)), found.end());
}

TEST(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of a 2 kg body pushed with 10
    };
    // For 2 kg, a push of 10 and a step of 0.005 s the four modes give 0.025, 0.05, 5 and 10 m/s.
    // Force and Impulse divide by the mass; Force and Acceleration scale with the step.
    const Case cases[] = {{ForceMode::Force, 10 / 2.0f * kStep},
                          {ForceMode::Acceleration, 10 * kStep},
                          {ForceMode::Impulse, 10 / 2.0f},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        TestScene t;
        t.scene.SetGravity({0, 0, 0});
        BodyId box = t.Box({0, 0, 0}, {0.2f, 0.2f, 0.2f}, 2);
        t.scene.AddForce(box, {10, 0, 0}, c.mode);
        t.scene.Step(kStep);
        EXPECT_NEAR(t.scene.LinearVelocity(box).x, c.expected, 1e-4f) << int(c.mode);
        // A second step without a new push must leave the speed alone, so a lasting force has to
        // be added again before each step.
        t.scene.Step(kStep);
        EXPECT_NEAR(t.scene.LinearVelocity(box).x, c.expected, 1e-4f) << "force lasts one step";
    }
}

TEST(Bodies, KinematicMoveCarriesVelocityAndPushes) {
    TestScene t;
    t.scene.SetGravity({0, 0, 0});
    BodyId pusher = t.Box({0, 0, 0}, {0.2f, 0.2f, 0.2f}, 1, BodyKind::Kinematic);
    BodyId ball = t.Sphere({0.3f, 0, 0}, 0.1f, 1);
    for (int i = 1; i <= 40; ++i) {
        // The target moves 0.01 m each step, which over 0.005 s is the 2 m/s expected below.
        t.scene.MoveKinematic(pusher, {i * 0.01f, 0, 0}, {});
        t.scene.Step(kStep);
    }
    EXPECT_NEAR(t.scene.Position(pusher).x, 0.4f, 1e-4f);
    EXPECT_NEAR(t.scene.LinearVelocity(pusher).x, 2, 1e-3f);
    // The pusher's face ends at 0.5. The ball's centre started at 0.3, so it can only be past that
    // face if it was pushed.
    EXPECT_GT(t.scene.Position(ball).x, 0.5f);
}

// A body held up by a force alone (a floe on water) carries a load through
// the contact: the two never sink into each other. A force through the
// centre gives no righting turn, so an off-centre load tips the pair over and
// slides off; that is the force's physics, not the contact's.
TEST(Contact, ALoadRestsOnABodyHeldUpByAForceWithoutSinkingIn) {
    // Centred, the pair must settle level; 0.6 m off, it must tip. The limit on sinking in holds
    // for both.
    for (const float offCentre : {0.0f, 0.6f}) {
        TestScene t;
        const BodyId floe = t.Box({0, 0, 0}, {2.8f, 0.5f, 2.8f}, 100);
        // The floe's top is at 0.25 and the load is 0.8 high, so a centre at 0.65 starts them just
        // touching.
        const BodyId load = t.Box({offCentre, 0.65f, 0}, {0.4f, 0.8f, 0.4f}, 75);
        float deepest = 0;
        for (int i = 0; i < 200; ++i) {
            // A stiff, damped spring about y = 0 on top of the floe's own weight.
            const float y = t.scene.Position(floe).y, v = t.scene.LinearVelocity(floe).y;
            // Worked out and added again before each step, because a force acts for one step only.
            t.scene.AddForce(floe, {0, 100 * 9.81f - 20000 * y - 4000 * v, 0}, ForceMode::Force);
            t.scene.Step(kStep);
            for (const ContactEvent& e : t.scene.contactEvents())
                if (IsPair(e, floe, load))
                    for (const ContactPointData& p : e.points)
                        deepest = std::min(deepest, p.separation);
        }
        // Separation is negative where shapes overlap, so the deepest point over the whole run may
        // be at most 5 mm in.
        EXPECT_GT(deepest, -0.005f) << offCentre;
        if (offCentre == 0) {
            EXPECT_NEAR(t.scene.Position(load).y - t.scene.Position(floe).y, 0.65f, 0.01f);
            // Under the load the spring settles 75 kg of weight lower.
            EXPECT_NEAR(t.scene.Position(floe).y, -75 * 9.81f / 20000, 0.01f);
        } else {
            EXPECT_GT(Quaternion::Angle(t.scene.Rotation(floe), Quaternion{}), 5.0f) << "tips";
        }
    }
}

}  // namespace
}  // namespace zk::physics::test
