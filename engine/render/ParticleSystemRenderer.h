#pragma once
// Draws the particles of the ParticleSystem on the same object as quads that
// face the camera (or stretched along their velocity, for sparks). Without
// a material it uses a soft round default.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace zk {

enum class ParticleSystemRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2 };

class ParticleSystemRenderer : public Renderer {
    ZK_COMPONENT(ParticleSystemRenderer, Renderer)

public:
    ParticleSystemRenderer();
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("renderMode", renderMode);
        v("lengthScale", lengthScale);
        v("velocityScale", velocityScale);
    }

    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    float lengthScale = 2;    ///< Stretch: length as a multiple of the size
    float velocityScale = 0;  ///< Stretch: extra length per m/s of speed (seconds)

    /// The material particles draw with when no slot is set.
    static const std::shared_ptr<Material>& defaultMaterial();

    Bounds bounds() const override;
    void Collect(const ViewData& view, std::vector<DrawItem>& out) override;

private:
    Mesh quads_;
};

}  // namespace zk
