#pragma once
// Plain per-frame data handed from the scene components to the render device:
// what to draw, from where, under which lights. Nothing here owns anything;
// every pointer must stay valid for the duration of one RenderView call.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace zk {

class Mesh;
class Material;
class MaterialProperties;
class RenderTexture;

struct DrawItem {
    Mesh* mesh = nullptr;
    int submesh = 0;
    Material* material = nullptr;
    const MaterialProperties* overrides = nullptr;  ///< a renderer's property block, or null
    Matrix4x4 model;                                ///< local to world
    /// Skinned draws: bone palette (bone local-to-world x bind pose), already
    /// in world space, so model is ignored.
    const Matrix4x4* bones = nullptr;
    int boneCount = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;  ///< ties in the same render queue
    /// World point used to sort blended draws back to front; by default the
    /// model's (or first bone's) position.
    Vector3 sortCenter;
    bool hasSortCenter = false;
    /// World box around the draw; lets the device skip it in passes whose
    /// view it cannot touch (an item off screen may still cast a shadow in).
    Bounds bounds;
    bool hasBounds = false;
};

struct PointLightData {
    Vector3 position;
    float range = 10;  ///< metres
    Color color = Color::white();
    float intensity = 1;
};

struct SunData {
    bool enabled = false;
    Vector3 direction = {0, -1, 0};  ///< unit direction the light travels
    Color color = Color::white();
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 1;       ///< 0 no darkening .. 1 full
    float shadowBias = 0.05f;       ///< metres along the light
    float shadowNormalBias = 0.4f;  ///< in shadow-map texels along the normal
};

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct EnvironmentData {
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSky = {0.21f, 0.23f, 0.26f}, ambientEquator = {0.11f, 0.12f, 0.13f},
          ambientGround = {0.05f, 0.04f, 0.04f};
    float ambientIntensity = 1;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor = {0.5f, 0.5f, 0.5f};
    float fogDensity = 0.01f, fogStart = 0, fogEnd = 300;
    Material* skybox = nullptr;
    SunData sun;
    std::vector<PointLightData> pointLights;  ///< the first 8 are used
    float shadowDistance = 30;                ///< metres from the camera that get shadows
};

enum class ClearMode { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct ViewData {
    Matrix4x4 view;        ///< world to view (view space looks down -z)
    Matrix4x4 projection;  ///< view to clip
    Vector3 position;      ///< camera world position
    float nearClip = 0.3f, farClip = 1000, fovY = 60, aspect = 1;
    int x = 0, y = 0, width = 1, height = 1;  ///< viewport in target pixels
    ClearMode clear = ClearMode::Skybox;
    Color background = {0.19f, 0.30f, 0.47f, 0};
    RenderTexture* target = nullptr;  ///< required
};

/// Where a full-screen pass or the overlay draws: a framebuffer (0 is the
/// window's back buffer) and its size, pixels.
struct PixelTarget {
    uint32_t framebuffer = 0;
    int width = 0, height = 0;
};

struct RenderStats {
    int drawCalls = 0, triangles = 0, shadowDrawCalls = 0, shadowTriangles = 0;
    int culled = 0;  ///< main-pass items outside the view
};

}  // namespace zk
