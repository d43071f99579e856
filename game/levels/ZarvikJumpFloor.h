#pragma once
// A jump pad: a fighter whose foot lands on it is thrown along `dir`'s
// forward axis at `velocity`, every part of him at the same velocity, and his
// bodies' damping is loosened to 0.2 for the flight (the level's Level_Jump,
// when there is one, gives it back on landing). Its arrows scroll while `run`.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

namespace zk {
class Transform;
}

namespace zarvik {

class ZarvikJumpFloor : public zk::Component {
    ZK_COMPONENT(ZarvikJumpFloor, zk::Component)
public:
    static constexpr float kFlightDrag = 0.2f;  // 1/s

    zk::Ref<zk::Transform> dir;
    float velocity = 8;  // m/s
    zk::Asset<zk::Material> uvScrollMaterial;
    bool run = true;
    zk::Vector2 scroll{0, -0.8f};
    zk::Vector2 offset;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("dir", dir);
        v("velocity", velocity);
        v("uvScrollMaterial", uvScrollMaterial);
        v("run", run);
        v("scroll", scroll);
    }

    /// The launch velocity (world, m/s).
    zk::Vector3 LaunchVelocity() const;

    void Update() override;
    void OnCollisionEnter(const zk::Collision& collision) override;
};

}  // namespace zarvik
