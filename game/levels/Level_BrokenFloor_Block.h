#pragma once
// One block of the breaking floor. It counts what touches it; when a
// fighter's body has left it (no part of any fighter still on it) it falls,
// once. A fallen block that comes to rest still touched by something and
// more than 3 m from every fighter's hips freezes where it lies; near a
// fighter it stays loose. Below -5 m it stops colliding, below -50 m its
// object is switched off.
//
// A fighter standing on a block lifts one foot and then the other, and his
// feet flicker in and out of contact as he settles: the block drops once the
// last of his parts has left it and stayed off for kLeaveSeconds, not when
// the first one lifts. That is longer than a foot's swing (0.3-0.5 s), so a
// fighter who turns and cuts in place keeps his block, and the floor still
// falls away behind whoever walks on.
#include "engine/core/GameObject.h"
#include "game/app/StringState.h"

namespace zk {
class Collider;
class Rigidbody;
}  // namespace zk

namespace zarvik {

class ZarvikLevel;

class Level_BrokenFloor_Block : public zk::Component {
    ZK_COMPONENT(Level_BrokenFloor_Block, zk::Component)
public:
    static constexpr float kFreezeSpeed = 1;       // m/s
    static constexpr float kFreezeDistance = 3;    // m from any fighter's hips
    static constexpr float kNoCollideHeight = -5;  // m
    static constexpr float kGoneHeight = -50;      // m
    static constexpr float kLeaveSeconds = 0.6f;   // off the block before it drops

    StringState state{{"Default", "Fall"}};
    zk::Ref<zk::Rigidbody> body;
    zk::Ref<zk::Collider> collider;
    zk::Ref<ZarvikLevel> level;
    int collisionCount = 0;
    int unitContacts = 0;  // fighters' parts touching it now
    bool touched = false;  // a fighter has stood on it
    float awayTime = 0;    // s since the last fighter's part left

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const zk::Collision& collision) override;
    void OnCollisionExit(const zk::Collision& collision) override;
};

}  // namespace zarvik
