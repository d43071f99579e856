#pragma once
// A stand-alone tuning component: turns its object's body toward `to` with a
// rotation controller, in one of three ways chosen by `version`.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/PidRot.h"
#include "game/human/PidSettings.h"

namespace zarvik {

class PidController : public zk::Component {
    ZK_COMPONENT(PidController, zk::Component)
public:
    zk::Quaternion to;         // the goal
    zk::Ref<PidRot> PidRot_;   // the controller (serialised as "PidRot")
    zk::Ref<PidRot> pidRotV2;  // a second controller for version 2
    zk::Ref<zk::Rigidbody> rigidbody;
    PidSettings settings;  // gains of a controller created on demand
    int rotationCount = 0;
    int version = 0;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("to", to);
        v("PidRot", PidRot_);
        v("pidRotV2", pidRotV2);
        v("rigidbody", rigidbody);
        v("settings", settings);
        v("rotationCount", rotationCount);
        v("version", version);
    }

    void FixedUpdate() override;

private:
    PidRot* EnsurePidRot();

    zk::Quaternion quaternion_;  // never updated: version 3 measures from identity
};

}  // namespace zarvik
