#pragma once
// Counts the contact and trigger messages its object hears, without
// allocating (steady-step allocation counts stay clean).
#include "engine/core/Component.h"

namespace shared {

class ContactTally : public zk::Component {
    ZK_COMPONENT(ContactTally, zk::Component)
public:
    struct Heard {
        int enters = 0, stays = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
        int points = 0;  // contact points delivered
        long long messages() const { return enters + stays + exits + triggerEnters + triggerExits; }
    };
    Heard heard;

    void OnCollisionEnter(const zk::Collision& c) override;
    void OnCollisionStay(const zk::Collision& c) override;
    void OnCollisionExit(const zk::Collision&) override { ++heard.exits; }
    void OnTriggerEnter(zk::Collider&) override { ++heard.triggerEnters; }
    void OnTriggerExit(zk::Collider&) override { ++heard.triggerExits; }
};

}  // namespace shared
