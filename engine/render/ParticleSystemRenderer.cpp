/*
 * Gathers the particles of the ParticleSystem on the same object into a single mesh of quads and
 * queues it as one draw item. Collect sorts the particles far to near, then writes four corners
 * and two-sided triangles for each directly in world space. The queued item points at the quads_
 * member rather than a copy, so this component must outlive the draw list and a second Collect
 * replaces the quads of the first. bounds applies the same local-or-world rule to enclose the
 * particle centres.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"

namespace zk {

ZK_COMPONENT_IMPL(ParticleSystemRenderer)

ParticleSystemRenderer::ParticleSystemRenderer() {
    quads_.name = "Particles";
    // The quads are rebuilt on each Collect with particles; dynamic meshes are uploaded with
    // GL_DYNAMIC_DRAW.
    quads_.MarkDynamic();
    castShadows = false;
    receiveShadows = false;
}

const std::shared_ptr<Material>& ParticleSystemRenderer::defaultMaterial() {
    // Built on the first call and shared by every later one; a function-local static is
    // initialised once even if threads race for it.
    static const std::shared_ptr<Material> m = [] {
        // A soft disc: opaque in the middle, fading to the rim.
        const int n = 32;
        auto tex = std::make_shared<Texture2D>(n, n);
        tex->name = "Default-Particle";
        tex->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to -1..1. With n = 32, x = 0 gives -0.96875 and x = 31 gives
                // 0.96875, so the disc is symmetric.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                // Full opacity out to r = 0.6, then a squared fall-off: r = 0.8 gives 0.5, stored
                // as alpha 63. Corners have r above 1 and clamp to 0.
                float a = Mathf::Clamp01((1 - r) * 2.5f);
                tex->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(a * a * 255)));
            }
        auto mat = std::make_shared<Material>(Shader::Find("Particles"));
        mat->name = "Default-Particle";
        mat->SetMainTexture(tex);
        return mat;
    }();
    return m;
}

Bounds ParticleSystemRenderer::bounds() const {
    ParticleSystem* ps = gameObject().GetComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return Renderer::bounds();
    const Matrix4x4& m = transform().localToWorldMatrix();
    bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    Bounds b;
    bool first = true;
    for (const Particle& p : ps->particles()) {
        Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
        // The first particle seeds the box, so nothing a default Bounds covers leaks into the
        // result.
        if (first)
            b = Bounds(w, Vector3::zero());
        else
            b.Encapsulate(w);
        first = false;
    }
    return b;
}

void ParticleSystemRenderer::Collect(const ViewData& view, std::vector<DrawItem>& out) {
    ParticleSystem* ps = gameObject().GetComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return;
    const Matrix4x4& m = transform().localToWorldMatrix();
    bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // The inverse view matrix carries the camera's x and y axes into world space, where they span
    // the plane of the billboards.
    Matrix4x4 cameraToWorld = view.view.inverse();
    Vector3 camRight = cameraToWorld.MultiplyVector({1, 0, 0}).normalized();
    Vector3 camUp = cameraToWorld.MultiplyVector({0, 1, 0}).normalized();

    // Back to front, so that blended particles composite correctly.
    struct Sorted {
        // Points into the system's particle list, which must not change until the quads are built.
        const Particle* p;
        Vector3 world;
        float depth;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(ps->particles().size());
    for (const Particle& p : ps->particles()) {
        Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
        // The squared distance orders the same as the distance and saves a root.
        sorted.push_back({&p, w, (w - view.position).sqrMagnitude()});
    }
    // A stable sort keeps equally distant particles in list order, so they do not swap from frame
    // to frame.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });

    std::vector<Vector3> verts, normals;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<uint32_t> idx;
    verts.reserve(sorted.size() * 4);
    for (const Sorted& s : sorted) {
        const Particle& p = *s.p;
        float half = ps->ParticleSize(p) * 0.5f;
        Color32 c(ps->ParticleColor(p));
        Vector3 right, up;
        if (renderMode == ParticleSystemRenderMode::Stretch) {
            Vector3 vel = local ? m.MultiplyVector(p.velocity) : p.velocity;
            float speed = vel.magnitude();
            // A nearly still particle has no usable direction; the camera's up axis stands in and
            // avoids a division by zero.
            Vector3 along = speed > 1e-4f ? vel / speed : camUp;
            Vector3 toCam = (view.position - s.world).normalized();
            // Perpendicular to both the motion and the line to the camera, so the quad turns about
            // its long axis to show its width.
            right = Vector3::Cross(along, toCam).normalized() * half;
            // Half the length: size 1, lengthScale 2, velocityScale 0.1 and speed 10 give 0.5 * 2
            // + 10 * 0.1 * 0.5 = 1.5, a quad 3 long.
            up = along * (half * lengthScale + speed * velocityScale * 0.5f);
        } else if (renderMode == ParticleSystemRenderMode::HorizontalBillboard) {
            right = Vector3::right() * half;
            up = Vector3::forward() * half;
        } else {
            // Turns the quad within the camera plane: at 90 degrees right becomes camUp and up
            // becomes -camRight.
            float a = p.rotation * Mathf::Deg2Rad;
            float ca = std::cos(a), sa = std::sin(a);
            right = (camRight * ca + camUp * sa) * half;
            up = (camUp * ca - camRight * sa) * half;
        }
        uint32_t b = static_cast<uint32_t>(verts.size());
        verts.insert(verts.end(), {s.world - right - up, s.world - right + up, s.world + right + up,
                                   s.world + right - up});
        Vector3 n = (view.position - s.world).normalized();
        normals.insert(normals.end(), {n, n, n, n});
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), {c, c, c, c});
        // Both windings: stretched quads may face either way.
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3, b, b + 2, b + 1, b, b + 3, b + 2});
    }
    quads_.SetVertices(std::move(verts));
    quads_.SetNormals(std::move(normals));
    quads_.SetUVs(std::move(uvs));
    quads_.SetColors32(std::move(colors));
    quads_.SetTriangles(std::move(idx), 0, false);

    DrawItem item;
    if (!Fill(item, 0)) {
        item.material = defaultMaterial().get();
        item.castShadows = false;
        item.receiveShadows = false;
        item.sortingOrder = sortingOrder;
    }
    item.mesh = &quads_;
    // The corners are in world space already; the object's matrix here would move them twice.
    item.model = Matrix4x4::identity();
    // The renderer orders transparent items by this point. For world-space particles it is the
    // farthest one, which exists because an empty system returned earlier.
    item.sortCenter = local ? m.GetPosition() : sorted.front().world;
    item.hasSortCenter = true;
    out.push_back(item);
}

}  // namespace zk
