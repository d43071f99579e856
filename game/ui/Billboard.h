#pragma once
// Turns its object with the camera every frame, on the axes it is asked to
// (a world label or a health bar over a unit that should face the player).
// With only rotateY it copies the camera's heading and stays upright.
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace zarvik {

class Billboard : public zk::Component {
    ZK_COMPONENT(Billboard, zk::Component)
public:
    bool rotateX = false, rotateY = false, rotateZ = false;
    zk::Ref<zk::Camera> targetCamera;  ///< the main camera when empty at start
    zk::Vector3 offsetRot;             ///< degrees, added on the enabled axes

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("rotateX", rotateX);
        v("rotateY", rotateY);
        v("rotateZ", rotateZ);
        v("targetCamera", targetCamera);
        v("offsetRot", offsetRot);
    }

    /// The Euler angles (degrees) the object takes for a camera at `cameraEuler`.
    zk::Vector3 Angles(const zk::Vector3& cameraEuler) const;

    void Start() override;
    void Update() override;
};

}  // namespace zarvik
