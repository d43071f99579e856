#pragma once
// A perspective camera. It looks along its transform's forward (+z) with +y
// up. Screen points are pixels of the logical screen (or of the target
// texture), origin bottom-left; a screen point's z is the distance in front
// of the camera in metres. Viewport points are the same in 0..1.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"

namespace zk {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
    ZK_COMPONENT(Camera, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
        v("depth", depth);
        v("rect", rect);
        v("cullingMask", cullingMask);
        v("depthTexture", depthTexture);
    }

    float fieldOfView = 60;                           ///< vertical, degrees
    float nearClipPlane = 0.3f, farClipPlane = 1000;  ///< metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = {0.19f, 0.30f, 0.47f, 0};
    float depth = 0;              ///< cameras draw in increasing depth
    Vector4 rect = {0, 0, 1, 1};  ///< normalised viewport x, y, width, height
    int cullingMask = -1;         ///< layers drawn (bit per layer)
    bool depthTexture = false;    ///< keep the depth buffer as a texture
    /// Draw into this instead of the screen (null: the screen).
    std::shared_ptr<RenderTexture> targetTexture;

    /// The enabled camera tagged "MainCamera" in the active world, else its
    /// first enabled camera, else null.
    static Camera* main();
    /// Enabled cameras of every world.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    /// x, y, width, height in pixels of the screen or target.
    Vector4 pixelRect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    /// Renders now into targetTexture (needs a RenderSystem in the world).
    void Render();
    /// The depth texture of the last frame when depthTexture is on (GL name).
    uint32_t depthTextureHandle() const { return depthHandle_; }

    /// View parameters for a target of the given size.
    ViewData MakeView(RenderTexture& target) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    uint32_t depthHandle_ = 0;
};

}  // namespace zk
