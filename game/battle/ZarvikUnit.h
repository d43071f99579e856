#pragma once
// Base of every fighter. The owning ZarvikPlayer or ZarvikEnemy decides the
// side; the unit kind (swordsman, gorilla, ...) overrides the operations it
// needs. Every field is filled by the unit kind's own Init; none is scene data.
//
// The owners push body parts around by force (a lost gravity after a hit, the
// enemy's walking push), so besides the ragdoll joints a unit lists the rigid
// bodies of its body parts: `hipsBody` and `bodies`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace zk {
class Rigidbody;
}

namespace zarvik {

class ZarvikPlayer;
class ZarvikEnemy;
class RagdollJoint;
struct ZarvikAttackData;

class ZarvikUnit : public zk::Component {
    ZK_COMPONENT(ZarvikUnit, zk::Component)
public:
    bool killed = false;  // never returns to false
    bool cameraTargetEnabled = true;
    zk::Ref<ZarvikPlayer> player;
    zk::Ref<ZarvikEnemy> enemy;
    zk::Ref<RagdollJoint> hips;
    zk::Ref<RagdollJoint> head;
    std::vector<zk::Ref<RagdollJoint>> foots;
    zk::Ref<zk::Transform> cameraTarget;
    std::vector<zk::Ref<RagdollJoint>> joints;
    bool moving = false;
    zk::Ref<zk::Rigidbody> hipsBody;
    std::vector<zk::Ref<zk::Rigidbody>> bodies;

    virtual void Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner);
    /// Each frame, for the player's unit only: read the input.
    virtual void UpdateEvent() {}
    virtual void Damage(const ZarvikAttackData& attackData);
    /// Walk along `direction` (world, ground plane; its length scales the pace).
    virtual void Move(const zk::Vector3& direction);
    virtual void Stop() {}
    virtual void SetKilled() {}
    virtual void ManualFixedUpdate() {}

    /// The facing the hips are being driven toward (world). Ragdolls answer
    /// with their hips joint's target pose; the base uses the hips body as it is.
    virtual zk::Vector3 HipsTargetForward() const;
    /// World position of the hips (the hips body, else the unit's object).
    zk::Vector3 HipsPosition() const;
    /// The hips' facing (world); units whose hips bone is not laid along +z
    /// say which of its axes faces forward.
    virtual zk::Vector3 HipsForward() const;
    /// Moves by taps rather than the stick (the HUD hides the stick for it).
    virtual bool TapsToMove() const { return false; }
    /// A stick vector (x right, z up the screen) as a world direction on the
    /// ground: the stick's turn applied to the camera's flattened forward.
    static zk::Vector3 StickToWorld(const zk::Vector3& stick);
    /// Adds `acceleration` (m/s^2, mass independent) to every body part.
    void AddBodyAcceleration(const zk::Vector3& acceleration);
};

}  // namespace zarvik
