#pragma once
// An object brush for dressing a scene: Generate() copies the first
// template under the brush object at the brush position (`mousePos`, which
// editor tooling moves); the brush disc (radius 1, in the xz plane) is what
// such tooling draws there. The radii, rotation and scale ranges and the
// collider are that tooling's settings, kept here as data.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace zk {
class Collider;
class GameObject;
class Mesh;
}  // namespace zk

namespace zarvik {

class ObjectsBrush : public zk::Component {
    ZK_COMPONENT(ObjectsBrush, zk::Component)
public:
    std::vector<zk::Ref<zk::GameObject>> prefabs;  // templates (kept inactive in the scene)
    zk::Ref<zk::Collider> collider;
    bool edit = false;
    float innerRadius = 0.5f;        // m
    float outerRadius = 1.0f;        // m
    zk::Vector3 minRot{}, maxRot{};  // degrees
    zk::Vector3 minScale = zk::Vector3::one(), maxScale = zk::Vector3::one();
    zk::Vector3 mousePos{};  // world position of the brush
    std::shared_ptr<zk::Mesh> mesh;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("prefabs", prefabs);
        v("collider", collider);
        v("edit", edit);
        v("innerRadius", innerRadius);
        v("outerRadius", outerRadius);
        v("minRot", minRot);
        v("maxRot", maxRot);
        v("minScale", minScale);
        v("maxScale", maxScale);
        v("mousePos", mousePos);
    }

    void OnEnable() override;
    /// The brush disc: a centre and 16 segments of a unit circle in the xz
    /// plane (17 rim vertices, the last on the first), 16 triangles.
    static std::shared_ptr<zk::Mesh> MakeMesh();
    /// The copy made (active, a child of this object at mousePos), or null
    /// without a template.
    zk::GameObject* Generate();
};

}  // namespace zarvik
