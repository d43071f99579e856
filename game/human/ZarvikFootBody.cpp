/*
 * Keeps a count of outside contacts per foot and flags a landing when the first one begins; the
 * player's own parts are filtered out on both enter and exit, so the two stay balanced.
 */
#include "game/human/ZarvikFootBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/battle/ZarvikPlayer.h"

namespace zarvik {

namespace {
bool IsPlayerPart(const zk::Collision& collision) {
    return collision.collider &&
           collision.collider->gameObject().GetComponentInParent<ZarvikPlayer>() != nullptr;
}
}  // namespace

void ZarvikFootBody::OnCollisionEnter(const zk::Collision& collision) {
    if (IsPlayerPart(collision)) return;
    if (touchCount == 0) se = true;
    ++touchCount;
}

void ZarvikFootBody::OnCollisionExit(const zk::Collision& collision) {
    if (IsPlayerPart(collision)) return;
    // Stops at 0, since a negative count would hide the next landing.
    if (touchCount > 0) --touchCount;
}

ZK_COMPONENT_IMPL(ZarvikFootBody)

}  // namespace zarvik
