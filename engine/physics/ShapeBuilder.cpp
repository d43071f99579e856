/*
 * Turns a list of colliders into one Bullet shape with the centre of mass, inertia per kilogram
 * and bounding radius of the whole. Build takes volume, inertia and centroid of each part from
 * MassProperties and hands that centroid on to MakeShape, so a hull's points and its pose shift by
 * the same amount. Volumes then serve as weights for the common centre and inertia. A lone
 * unrotated part becomes the root shape itself; otherwise the parts hang in a compound whose
 * origin is the centre of mass, in the order of the colliders.
 */
#include "engine/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace zk::physics {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHullMargin = 0.005f;

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

void HullBounds(const ShapeDesc& s, btVector3& lo, btVector3& hi) {
    // The box starts inside out, so the first point sets both corners. With no points it would
    // stay that way, hence the zero box at the end.
    lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    hi = -lo;
    for (const Vector3& p : s.points) {
        lo.setMin(ToBt(p));
        hi.setMax(ToBt(p));
    }
    if (s.points.empty()) lo = hi = btVector3(0, 0, 0);
}

// Shapes are made around their own origin, with sizes raised to at least 0.1 mm so that a zero
// extent still gives a solid. Only the hull uses 'hullCentroid'; the other shapes are symmetric
// about their centre.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s, const btVector3& hullCentroid) {
    switch (s.type) {
        case ShapeType::Box: {
            btVector3 half = ToBt(s.size) * 0.5f;
            half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
            return std::make_unique<btBoxShape>(half);
        }
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::max(1e-4f, s.radius));
        case ShapeType::Capsule: {
            float r = std::max(1e-4f, s.radius);
            // 'height' includes both caps, while Bullet wants the length between the cap centres.
            // Height 2 with radius 0.5 gives 1; height 0.6 with the same radius gives 0, which is
            // a sphere.
            float cylinder = std::max(0.0f, s.height - 2 * r);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ShapeType::Cylinder: {
            float r = std::max(1e-4f, s.radius);
            float half = std::max(1e-4f, s.height * 0.5f);
            // Bullet keeps the margin inside these extents, so the shape's
            // outside matches the drawn cylinder; a thin one needs a thin margin.
            std::unique_ptr<btCylinderShape> c;
            if (s.axis == 0)
                c = std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
            else if (s.axis == 2)
                c = std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
            else
                c = std::make_unique<btCylinderShape>(btVector3(r, half, r));
            // For r = 0.05 and half = 0.5 the margin is 0.01; from 0.2 upward for the smaller of
            // the two it stays at 0.04.
            c->setMargin(std::min(0.04f, 0.2f * std::min(r, half)));
            return c;
        }
        case ShapeType::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, which is then done once for all points.
            for (const Vector3& p : s.points) hull->addPoint(ToBt(p) - hullCentroid, false);
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            return hull;
        }
    }
    // Reached only by a type that no case handles.
    return std::make_unique<btSphereShape>(0.5f);
}

}  // namespace

// The inertia is for one kilogram, so the body's mass can change without a new shape. The centroid
// stays zero except for a hull, whose points need not surround its origin.
void ShapeBuilder::MassProperties(const ShapeDesc& s, float& volume, btVector3& inertia,
                                  btVector3& centroid) {
    centroid.setZero();
    switch (s.type) {
        case ShapeType::Box: {
            float x = s.size.x, y = s.size.y, z = s.size.z;
            volume = std::fabs(x * y * z);
            inertia = btVector3(y * y + z * z, x * x + z * z, x * x + y * y) / 12.0f;
            return;
        }
        case ShapeType::Sphere: {
            float r = s.radius;
            volume = 4.0f / 3.0f * kPi * r * r * r;
            inertia = btVector3(1, 1, 1) * (0.4f * r * r);
            return;
        }
        case ShapeType::Capsule: {
            float r = s.radius;
            float h = std::max(0.0f, s.height - 2 * r);
            float vCyl = kPi * r * r * h;
            float vHemi = 2.0f / 3.0f * kPi * r * r * r;  // each cap
            volume = vCyl + 2 * vHemi;
            // With radius 0.5 and height 2 the cylinder holds 0.6 of the mass and each cap 0.2,
            // which makes the axial moment 0.075 + 0.04 = 0.115.
            float mCyl = vCyl / volume, mHemi = vHemi / volume;  // per kg of the whole
            float axial = mCyl * r * r / 2 + 2 * mHemi * 0.4f * r * r;
            // A cap's centroid is 3r/8 from its flat face; about that centroid
            // its transverse moment is 83/320 m r^2.
            float d = h / 2 + 3 * r / 8;
            // The d * d term carries each cap's moment from its own centroid to the capsule's
            // centre. In the example above d is 0.6875 and the result about 0.3025.
            float transverse =
                mCyl * (h * h / 12 + r * r / 4) + 2 * mHemi * (83.0f / 320.0f * r * r + d * d);
            inertia = btVector3(transverse, transverse, transverse);
            inertia[std::clamp(s.axis, 0, 2)] = axial;
            return;
        }
        case ShapeType::Cylinder: {
            // A solid cylinder, not Bullet's bounding-box estimate: rolling
            // about its axis needs the axial moment r^2/2.
            float r = s.radius, h = s.height;
            volume = kPi * r * r * h;
            float transverse = (3 * r * r + h * h) / 12;
            inertia = btVector3(transverse, transverse, transverse);
            inertia[std::clamp(s.axis, 0, 2)] = r * r / 2;
            return;
        }
        case ShapeType::ConvexMesh: {
            // The hull's bounding box stands in for the hull.
            btVector3 lo, hi;
            HullBounds(s, lo, hi);
            btVector3 e = hi - lo;
            // A flat hull has a box of zero volume; the floor leaves it a small weight in the sums
            // of Build.
            volume = std::max(1e-9f, e.x() * e.y() * e.z());
            inertia = btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(),
                                e.x() * e.x() + e.y() * e.y()) /
                      12.0f;
            centroid = (lo + hi) * 0.5f;
            return;
        }
    }
    volume = 1;
    inertia = btVector3(1, 1, 1);
}

BuiltShape ShapeBuilder::Build(std::span<const ColliderDesc> colliders) {
    BuiltShape out;
    struct Part {
        btTransform pose;  // shape frame in body frame (origin at the shape centroid)
        float volume;
        btVector3 inertia;
    };
    std::vector<Part> parts;
    float totalVolume = 0;
    btVector3 com(0, 0, 0);
    for (const ColliderDesc& c : colliders) {
        Part p;
        btVector3 centroid;
        MassProperties(c.shape, p.volume, p.inertia, centroid);
        p.pose = btTransform(ToBt(c.shape.rotation).normalized(), ToBt(c.shape.center));
        // Moves the part's origin to its centroid, in body axes. A hull at (1, 0, 0) with centroid
        // (0, 0.5, 0) and no rotation gets its origin at (1, 0.5, 0); MakeShape took the same
        // offset off the points, so they stay where they were.
        p.pose.setOrigin(p.pose * centroid);
        parts.push_back(p);
        out.owned.push_back(MakeShape(c.shape, centroid));
        totalVolume += p.volume;
        com += p.pose.getOrigin() * p.volume;
    }
    // With no colliders the body still gets a shape, a sphere of 1 cm radius, and its inertia of
    // 0.4 r^2.
    if (parts.empty()) {
        out.owned.push_back(std::make_unique<btSphereShape>(0.01f));
        out.shape = out.owned.back().get();
        out.inertiaPerKg = btVector3(1, 1, 1) * (0.4f * 1e-4f);
        return out;
    }
    // Volume-weighted mean: parts of volume 1 at x = 0 and 3 at x = 4 balance at x = 12 / 4 = 3.
    com /= std::max(totalVolume, 1e-12f);

    // Inertia about the common centre, then its diagonal in the body frame.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& p : parts) {
        float share = p.volume / std::max(totalVolume, 1e-12f);
        const btMatrix3x3& R = p.pose.getBasis();
        // The part's inertia is diagonal only in its own axes; R * local * R^T expresses it in the
        // body's axes, where parts can be added.
        btMatrix3x3 local = btMatrix3x3::getIdentity().scaled(p.inertia * share);
        btMatrix3x3 rotated = R * local * R.transpose();
        btVector3 d = p.pose.getOrigin() - com;
        // Parallel-axis term, d^2 on the diagonal less the products of d. For d = (3, 0, 0) it
        // adds nothing about x and 9 about y and z, per kilogram of the part.
        btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                          d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                          d.dot(d) - d.z() * d.z());
        for (int i = 0; i < 3; ++i) rotated[i] += shift[i] * share;
        for (int i = 0; i < 3; ++i) tensor[i] += rotated[i];
    }
    // Only the diagonal is kept; the products of inertia of a lopsided body are dropped.
    out.inertiaPerKg = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    out.centerOfMass = com;

    // An offset alone needs no compound, because centerOfMass carries it. A rotation does, since
    // the root shape has no pose of its own.
    bool single = parts.size() == 1 && parts[0].pose.getRotation().angleShortestPath(
                                           btQuaternion::getIdentity()) < 1e-6f;
    if (single) {
        out.shape = out.owned[0].get();
    } else {
        // No AABB tree is made (false), which is also what SmallCompoundAlgorithm::Handles
        // requires.
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            btTransform childPose = parts[i].pose;
            // Bullet puts a body's origin at its centre of mass, so child poses are given relative
            // to it.
            childPose.setOrigin(childPose.getOrigin() - com);
            compound->addChildShape(childPose, out.owned[i].get());
        }
        out.compound = true;
        out.owned.push_back(std::move(compound));
        out.shape = out.owned.back().get();
    }
    btVector3 center;
    btScalar radius;
    out.shape->getBoundingSphere(center, radius);
    // The bounding sphere need not be centred on the centre of mass; adding the offset of its
    // centre gives a radius that encloses the shape from there.
    out.boundingRadius = center.length() + radius;
    return out;
}

}  // namespace zk::physics
