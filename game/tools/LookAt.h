#pragma once
// Turns its object to face a target every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace zarvik {

class LookAt : public zk::Component {
    ZK_COMPONENT(LookAt, zk::Component)
public:
    zk::Ref<zk::Transform> target;
    bool usePlaying = true;
    bool useEditMode = false;  // kept for authoring: there is no edit mode

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("usePlaying", usePlaying);
        v("useEditMode", useEditMode);
    }

    void Update() override;
};

}  // namespace zarvik
