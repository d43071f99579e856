#pragma once
// One rope on the scene graph: its description as serialised fields, made
// into a rope of its solver (the nearest RopeSolver among its ancestors, or
// the world's first) when it starts. Its ends are given in this object's
// frame; an end with a body is tied to that body, an end marked tied but
// with no body is pinned where it is.
//
// A rope tied to a body at both ends (or a body and a pin) hands the body's
// load to a one-sided distance joint of the physics layer (`loadJoint`): a
// heavy floor on light particles would stretch the particles several per
// cent; the particles give the rope its shape and its contacts.
#include <functional>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/FieldRange.h"
#include "engine/core/Object.h"
#include "engine/rope/RopeTypes.h"

namespace zk {

class Collider;
class Rigidbody;
class RopeSolver;

class Rope : public Component {
    ZK_COMPONENT(Rope, Component)
public:
    int particleCount = 16;
    float length = 0;           ///< metres; 0: the distance between the ends
    float particleMass = 0.1f;  ///< kg
    float radius = 0.03f;       ///< metres
    float compliance = 0;       ///< m/N
    float damping = 0.1f;       ///< 1/s
    float friction = 0.4f;
    Vector3 startPoint;  ///< this object's frame
    Vector3 endPoint{0, -1, 0};
    bool startTied = true;
    bool endTied = false;
    Ref<Rigidbody> startBody;
    Ref<Rigidbody> endBody;
    bool loadJoint = true;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("particleCount", particleCount, FieldRange{2, 512});
        v("length", length);
        v("particleMass", particleMass);
        v("radius", radius);
        v("compliance", compliance);
        v("damping", damping);
        v("friction", friction);
        v("startPoint", startPoint);
        v("endPoint", endPoint);
        v("startTied", startTied);
        v("endTied", endTied);
        v("startBody", startBody);
        v("endBody", endBody);
        v("loadJoint", loadJoint);
    }

    /// Called with each contact of a rope particle and a collider of the
    /// solver's collision world (the collider, the particle's index).
    std::function<void(Collider&, int)> onContact;

    RopeSolver* solver() const;
    rope::RopeId ropeId() const { return id_; }
    /// The structural elements, in order along the rope.
    std::span<const rope::RopeElement> Elements() const;
    void TearElement(int element);
    void RebuildConstraints();
    bool torn() const;
    /// World positions of the particles (empty before the rope is made).
    std::span<const Vector3> Particles() const;

    void Start() override;
    void OnDestroy() override;

private:
    friend class RopeSolver;
    void Make();
    /// Before each step: an end whose body was rebuilt is tied to the new one.
    void FollowBodies();
    Ref<RopeSolver> solver_;
    rope::RopeId id_;
};

}  // namespace zk
