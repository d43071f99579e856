/*
 * Passes contact and trigger-entry messages to the callbacks that are set; calling an empty
 * std::function would throw, hence the checks.
 */
#include "game/human/RigidbodyEvent.h"

#include "engine/core/GameObject.h"

namespace zarvik {

void RigidbodyEvent::OnCollisionEnter(const zk::Collision& collision) {
    if (onCollisionEnter) onCollisionEnter(collision);
}

void RigidbodyEvent::OnTriggerEnter(zk::Collider& other) {
    if (onTriggerEnter) onTriggerEnter(other);
}

ZK_COMPONENT_IMPL(RigidbodyEvent)

}  // namespace zarvik
