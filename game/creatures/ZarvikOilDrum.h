#pragma once
// An explosive barrel: a rigid body that blows up when something strikes it
// hard enough (a sword touch never does, but may rearm it with a new
// threshold). The explosion plays the pooled fire effect, shakes the camera,
// swaps the intact barrel for its broken pieces and hurts and flings the
// nearest body parts: up to four of the player's within 2.5 m, then up to
// three within 4 m from a list that still holds the player's, so a player
// standing close shields the enemies behind him.
//
// Strike strength is the contact's impact impulse, summed by the engine over
// the first steps of the contact (the first step may carry only part of a
// hit), read in the enter call and the stays that follow while it still grows.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zk {
class Rigidbody;
class ParticleSystemRenderer;
class Collider;
class Collision;
}  // namespace zk

namespace zarvik {

class ZarvikLevel;
class ZarvikEnemy;
class RagdollJoint;

class ZarvikOilDrum : public zk::Component {
    ZK_COMPONENT(ZarvikOilDrum, zk::Component)
public:
    zk::Ref<zk::GameObject> root;        // the intact barrel
    zk::Ref<zk::GameObject> brokenRoot;  // its pieces, shown after the explosion
    float explosionImpulse = 0;          // N s, struck by anything else
    float playerExplosionImpulse = 0;    // N s, struck by a part of the player
    float enemyExplosionImpulse = 0;     // N s, struck by a part of an enemy
    bool useAfterPlayerTouchExplosion = false;
    float afterPlayerTouchExplosion = 0;  // N s, all three after a sword touch
    float effectScale = 1;
    /// Speed the broken pieces fly apart with, m/s.
    float pieceSpeed = 5;
    std::function<void(ZarvikOilDrum&)> onExplosion;
    zk::Ref<ZarvikLevel> level;
    zk::Ref<zk::Rigidbody> body;
    std::vector<zk::Ref<zk::Collider>> colliders;
    std::vector<zk::Ref<ZarvikEnemy>> ignoreEnemies;
    std::vector<zk::Ref<RagdollJoint>> killedJoints;  // scratch: the last explosion's catch
    bool init = false;
    bool killed = false;

    static constexpr float kPlayerRadius = 2.5f;  // m
    static constexpr float kEnemyRadius = 4.0f;   // m
    static constexpr int kPlayerJoints = 4;
    static constexpr int kEnemyJoints = 3;
    static constexpr float kPush = 10;  // N s at the centre, none at the edge

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("brokenRoot", brokenRoot);
        v("explosionImpulse", explosionImpulse);
        v("playerExplosionImpulse", playerExplosionImpulse);
        v("enemyExplosionImpulse", enemyExplosionImpulse);
        v("useAfterPlayerTouchExplosion", useAfterPlayerTouchExplosion);
        v("afterPlayerTouchExplosion", afterPlayerTouchExplosion);
        v("effectScale", effectScale);
        v("pieceSpeed", pieceSpeed);
        v("colliders", colliders);
    }

    void Init();
    /// Makes a drum handed out again by the pool as good as new: intact,
    /// shown whole, its thresholds as authored, its pieces back in place,
    /// nobody spared, no contact remembered. Init alone keeps an exploded
    /// drum exploded.
    void Rearm();
    void Explosion();
    /// What a contact with `other` of strength `impulse` (N s) does.
    void Hit(zk::Collider& other, float impulse);

    void Awake() override;
    void OnCollisionEnter(const zk::Collision& collision) override;
    void OnCollisionStay(const zk::Collision& collision) override;
    void OnCollisionExit(const zk::Collision& collision) override;

private:
    void FlingPieces();
    /// Contacts still inside their first steps, whose impact may still grow.
    struct Young {
        zk::Collider* other = nullptr;
        int steps = 0;
    };
    std::array<Young, 8> young_{};
    /// What Rearm restores, as the drum was when it first woke.
    struct Authored {
        float explosion = 0, player = 0, enemy = 0;
    } authored_;
    struct PieceRest {
        zk::Ref<zk::Transform> piece;
        zk::Vector3 position;
        zk::Quaternion rotation;
    };
    std::vector<PieceRest> pieceRest_;
    // Scratch of a burst, with room made at Awake.
    std::vector<zk::Rigidbody*> pieces_;
    std::vector<zk::ParticleSystemRenderer*> renderers_;
};

}  // namespace zarvik
