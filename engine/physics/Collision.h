#pragma once
// A contact report handed to OnCollisionEnter/Stay/Exit, seen from the
// receiving object's side.
#include <vector>

#include "engine/physics/ContactPoint.h"

namespace zk {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

class Collision {
public:
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other body, null for a static collider
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
    /// Impulse on this body in this step, N s.
    Vector3 impulse;
    /// Impulse on this body summed over the first steps of the contact in
    /// which the pair was still approaching (at most 4 steps). The first step
    /// of a contact may carry only part of an impact, so rules of the kind
    /// "impulse above a threshold" read this, in Enter and the first Stays.
    Vector3 impactImpulse;
    /// Velocity of the other body relative to this one at the first contact
    /// point, before the step, m/s.
    Vector3 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace zk
