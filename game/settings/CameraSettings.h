#pragma once
// A scene's camera: field of view, clip planes, the settings object's own
// pose and a sky of its own, given to the camera when the component starts
// (and again on each edit when `onValidate` is set). In play the camera is
// the engine's main camera and the camera service's sky takes `customSkybox`;
// without a camera nothing changes. The clip planes and field of view it
// replaced come back when the level goes (the battle rig moves the camera
// every frame, so the pose is not kept).
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace zarvik {

class CameraSettings : public zk::Component {
    ZK_COMPONENT(CameraSettings, zk::Component)
public:
    bool onValidate = false;
    zk::Asset<zk::Material> customSkybox;  // none keeps the level's sky
    float fov = 60;                        // degrees, vertical
    float nearClip = 0.3f;                 // m
    float farClip = 1000;                  // m

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("onValidate", onValidate);
        v("customSkybox", customSkybox);
        v("fov", fov, zk::FieldRange{1, 179});
        v("nearClip", nearClip, zk::FieldRange{0.001, 1e4});
        v("farClip", farClip, zk::FieldRange{0.01, 1e6});
    }

    /// Applies the values to the camera; false when there is none.
    bool Set();
    /// An edit made at run time: applied only when `onValidate` is set.
    void OnValidate();

    void Start() override;
    void OnDisable() override;

    struct State {
        float fov = 60, nearClip = 0.3f, farClip = 1000;
    };
};

}  // namespace zarvik
