#pragma once
// Fixed bounds for a skinned mesh whose bones fly apart (cut limbs): the
// renderer is never culled by its own moving bones.
#include "engine/core/Component.h"

namespace zarvik {

class SkinnedMeshBounds : public zk::Component {
    ZK_COMPONENT(SkinnedMeshBounds, zk::Component)
public:
    float boxSize = 1;  // metres, every axis
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("boxSize", boxSize);
    }
    void Start() override;
};

}  // namespace zarvik
