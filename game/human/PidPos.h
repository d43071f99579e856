#pragma once
// Three-term controller of a world position; its output is a force (N) that
// the caller applies in force mode. It stays an explicit force: position
// gains in the game are soft enough for the 200 Hz step.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/human/PidSettings.h"

namespace zarvik {

class PidPos : public zk::Component {
    ZK_COMPONENT(PidPos, zk::Component)
public:
    PidSettings settings;
    zk::Vector3 force;      // last output
    zk::Vector3 prevError;  // error of the previous update
    zk::Vector3 errorSum;   // integral of the error
    bool started = false;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("settings", settings);
        v("force", force);
        v("prevError", prevError);
        v("errorSum", errorSum);
        v("started", started);
    }

    /// from, to: world positions (m); deltaTime in seconds. Returns the force.
    zk::Vector3 ManualUpdate(const zk::Vector3& from, const zk::Vector3& to, float deltaTime);
    void SetPid(float p, float i, float d) { settings.SetPid(p, i, d); }
    void ResetError();
};

}  // namespace zarvik
