#pragma once
// Forwards a body's first-contact and trigger-entry messages to callbacks,
// so that a component elsewhere in the tree (the sword, a bite, a goal) can
// react to contacts of a body it does not sit on.
#include <functional>

#include "engine/core/Component.h"

namespace zarvik {

class RigidbodyEvent : public zk::Component {
    ZK_COMPONENT(RigidbodyEvent, zk::Component)
public:
    std::function<void(const zk::Collision&)> onCollisionEnter;
    std::function<void(zk::Collider&)> onTriggerEnter;

    void OnCollisionEnter(const zk::Collision& collision) override;
    void OnTriggerEnter(zk::Collider& other) override;
};

}  // namespace zarvik
