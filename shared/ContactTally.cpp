/*
 * Counts enter and stay messages separately and adds the contact points of both to one total;
 * exits add no points.
 */
#include "shared/ContactTally.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

namespace shared {

ZK_COMPONENT_IMPL(ContactTally)

void ContactTally::OnCollisionEnter(const zk::Collision& c) {
    ++heard.enters;
    heard.points += c.contactCount();
}

void ContactTally::OnCollisionStay(const zk::Collision& c) {
    ++heard.stays;
    heard.points += c.contactCount();
}

}  // namespace shared
