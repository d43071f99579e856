#pragma once
// Three-term controller of a rotation; its output is a torque (N m) that the
// caller applies to a body in force mode.
//
// ManualUpdate returns exactly the three-term torque. When the controller
// drives a body (the Rigidbody on its own object, or the one given to
// SetBody) and 'from' is that body's current rotation, the proportional and
// derivative parts are also handed to the physics engine as an implicit drive
// toward 'to' for the coming step, and the same parts are taken back out of
// the torques the caller adds. The integral part and the feed-forward of a
// moving goal stay explicit. Why: the game's gains (kp 100000 on a 7 kg thigh,
// kd 100 on a 3 kg shin) tear the body apart at 200 Hz as explicit torques,
// while the implicit drive is stable at any gain.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/PidSettings.h"

namespace zarvik {

class PidRot : public zk::Component {
    ZK_COMPONENT(PidRot, zk::Component)
public:
    /// How a rotation error becomes a vector.
    enum class Type { AngleAxis = 0, Quaternion = 1, Log = 2 };

    PidSettings settings;
    zk::Vector3 torque;     // last output
    zk::Vector3 prevError;  // error of the previous update
    zk::Vector3 errorSum;   // integral of the error
    bool started = false;
    Type type_ = Type::AngleAxis;  // "type_": "type" is the component-type key of scene files

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("settings", settings);
        v("torque", torque);
        v("prevError", prevError);
        v("errorSum", errorSum);
        v("started", started);
        v("type_", type_);
    }

    /// from, to: rotations in one frame; deltaTime in seconds; updateRatio
    /// scales the error. Returns the torque.
    zk::Vector3 ManualUpdate(const zk::Quaternion& from, const zk::Quaternion& to, float deltaTime,
                             float updateRatio);
    void SetPid(float p, float i, float d) { settings.SetPid(p, i, d); }
    void ResetError();

    /// The body whose drive takes the stiff terms; default: the Rigidbody on
    /// this object. Null turns the implicit path off.
    void SetBody(zk::Rigidbody* body);

private:
    zk::Vector3 GetError(const zk::Quaternion& from, const zk::Quaternion& to) const;
    zk::Rigidbody* DrivenBody();

    zk::Ref<zk::Rigidbody> body_;
    bool bodyChosen_ = false;
};

}  // namespace zarvik
