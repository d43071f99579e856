#pragma once
// Pairs of collision layers that never touch in this scene, written into the
// physics' layer matrix when the component is enabled, and put back as they
// were when the level goes. One record turns off one pair (both ways); the
// same pair twice is harmless, and an empty list changes nothing. A layer
// outside 0..31 is refused with an error.
#include <vector>

#include "engine/core/Component.h"

namespace zarvik {

class LayerSettings : public zk::Component {
    ZK_COMPONENT(LayerSettings, zk::Component)
public:
    struct IgnoreCollision {
        int layer1 = 0;
        int layer2 = 0;
        template <class V>
        void Fields(V& v) {
            v("layer1", layer1);
            v("layer2", layer2);
        }
    };

    std::vector<IgnoreCollision> ignoreCollisions;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("ignoreCollisions", ignoreCollisions);
    }

    /// Turns off collisions between the layers of every record.
    void Set();

    void OnEnable() override;
    void OnDisable() override;

    /// The layer matrix as the physics holds it: bit b of row a set when
    /// layers a and b collide.
    struct State {
        unsigned rows[32] = {};
        static State Current();
        void Apply() const;
    };
};

}  // namespace zarvik
