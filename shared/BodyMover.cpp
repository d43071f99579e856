/*
 * Derives the motion from a count of fixed steps, so it repeats exactly from run to run.
 */
#include "shared/BodyMover.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

namespace shared {

ZK_COMPONENT_IMPL(BodyMover)

void BodyMover::FixedUpdate() {
    ++step;
    auto* rb = gameObject().GetComponent<zk::Rigidbody>();
    const float t = float(step) * zk::Time::fixedDeltaTime();
    // The sine term runs from 0 to 2, so a lift of 0.2 moves the body between base and 0.4 m
    // above.
    if (lift > 0)
        rb->MovePosition(base + zk::Vector3{0, lift * (1 + std::sin(4 * zk::Mathf::PI * t)), 0});
    if (spin > 0) {
        rb->SetPosition(base);  // the post's contacts must not knock it away
        rb->SetVelocity({});
        rb->SetAngularVelocity({0, spin, 0});
    }
}

}  // namespace shared
