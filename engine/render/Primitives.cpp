/*
 * Builds simple meshes as plain arrays of positions, normals, uvs and triangle indices, which
 * Build then moves into a new shared Mesh. Cube and Quad are put together from AddFace, Plane and
 * Sphere from a grid of vertices, and Cylinder from a side strip plus two fans. Vertices are
 * repeated wherever normals or uvs differ, so edges stay sharp and textures can wrap. Triangles
 * are wound so that Cross(p1 - p0, p2 - p0) points out of the surface, which callers rely on for
 * back-face culling.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>

namespace zk::Primitives {

namespace {
// Adds the quad centre +- u +- v facing n (requires Cross(u, v) == -n).
void AddFace(std::vector<Vector3>& pos, std::vector<Vector3>& nor, std::vector<Vector2>& uv,
             std::vector<uint32_t>& idx, const Vector3& c, const Vector3& u, const Vector3& v,
             const Vector3& n) {
    // Taken before the corners are added, so the six indices refer to this face wherever it lands
    // in the shared arrays.
    uint32_t b = static_cast<uint32_t>(pos.size());
    pos.insert(pos.end(), {c - u - v, c - u + v, c + u + v, c + u - v});
    nor.insert(nor.end(), {n, n, n, n});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}
std::shared_ptr<Mesh> Build(const char* name, std::vector<Vector3> pos, std::vector<Vector3> nor,
                            std::vector<Vector2> uv, std::vector<uint32_t> idx) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->SetVertices(std::move(pos));
    m->SetNormals(std::move(nor));
    m->SetUVs(std::move(uv));
    m->SetTriangles(std::move(idx));
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Cube(const Vector3& size) {
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a) {
        for (float s : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * s;
            Vector3 u = axes[(a + 1) % 3];
            // With u and n perpendicular unit vectors, Cross(u, Cross(u, n)) is -n, which is what
            // AddFace requires. For +x: u is +y, v is -z, and y cross -z gives -x.
            Vector3 v = Vector3::Cross(u, n);
            // The half extents follow the axes: for a = 0, u takes h.y, v takes h.z and the centre
            // sits h.x along n.
            Vector3 hu = u * h[(a + 1) % 3], hv = v * h[(a + 2) % 3];
            AddFace(pos, nor, uv, idx, n * h[a], hu, hv, n);
        }
    }
    return Build("Cube", pos, nor, uv, idx);
}

std::shared_ptr<Mesh> Plane(float size, int segments) {
    // At least one segment, since the count is a divisor below.
    segments = segments < 1 ? 1 : segments;
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    float step = size / static_cast<float>(segments);
    for (int j = 0; j <= segments; ++j)
        for (int i = 0; i <= segments; ++i) {
            // Size 10 with 2 segments gives a step of 5 and coordinates -5, 0 and 5.
            pos.push_back({-size * 0.5f + step * i, 0, -size * 0.5f + step * j});
            nor.push_back(Vector3::up());
            uv.push_back({static_cast<float>(i) / segments, static_cast<float>(j) / segments});
        }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            // Corner indices in a grid of row vertices per line: with 2 segments row is 3, and
            // cell (1, 1) has a = 4, b = 7, c = 8, d = 5.
            uint32_t a = j * row + i, b = a + row, c = b + 1, d = a + 1;
            // Seen from above: a (-x,-z), b (-x,+z), c (+x,+z) turns clockwise.
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    return Build("Plane", pos, nor, uv, idx);
}

std::shared_ptr<Mesh> Quad(float size) {
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    float h = size * 0.5f;
    // Right cross up is forward, the opposite of back, so the AddFace condition holds.
    AddFace(pos, nor, uv, idx, Vector3::zero(), Vector3::right() * h, Vector3::up() * h,
            Vector3::back());
    return Build("Quad", pos, nor, uv, idx);
}

std::shared_ptr<Mesh> Sphere(float radius, int longitude, int latitude) {
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    // One ring and one column more than there are cells: the last column repeats the first with u
    // = 1 instead of 0, so the texture closes at the seam. Both counts are divisors and must be at
    // least 1.
    for (int j = 0; j <= latitude; ++j) {
        float theta = Mathf::PI * static_cast<float>(j) / latitude;  // from the top
        for (int i = 0; i <= longitude; ++i) {
            float phi = 2 * Mathf::PI * static_cast<float>(i) / longitude;
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                      std::sin(theta) * std::sin(phi));
            pos.push_back(n * radius);
            nor.push_back(n);
            uv.push_back({static_cast<float>(i) / longitude, 1 - static_cast<float>(j) / latitude});
        }
    }
    const uint32_t row = static_cast<uint32_t>(longitude + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(latitude); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(longitude); ++i) {
            uint32_t a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            for (auto t : {std::array<uint32_t, 3>{a, b, c}, std::array<uint32_t, 3>{a, c, d}}) {
                Vector3 p0 = pos[t[0]], p1 = pos[t[1]], p2 = pos[t[2]];
                Vector3 f = Vector3::Cross(p1 - p0, p2 - p0);
                // At the top a and b coincide, at the bottom c and d do, so one triangle of each
                // pole cell has no area. The threshold also catches the bottom ring, where sin(PI)
                // is not exactly zero in floats.
                if (f.sqrMagnitude() < 1e-12f) continue;  // degenerate at the poles
                // The sphere is centred on the origin, so the sum of the corners points outward; a
                // face normal against it means the winding has to be swapped.
                if (Vector3::Dot(f, p0 + p1 + p2) < 0) std::swap(t[1], t[2]);
                idx.insert(idx.end(), t.begin(), t.end());
            }
        }
    return Build("Sphere", pos, nor, uv, idx);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    // Fewer than three sides would enclose no volume.
    segments = segments < 3 ? 3 : segments;
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    const float h = height * 0.5f;
    // Side: a seam column repeated so the uvs wrap; smooth normals.
    for (int i = 0; i <= segments; ++i) {
        // The seam column repeats column 0 exactly, so the surface is watertight.
        float phi = 2 * Mathf::PI * static_cast<float>(i % segments) / segments;
        Vector3 n(std::cos(phi), 0, std::sin(phi));
        float u = static_cast<float>(i) / segments;
        pos.insert(pos.end(), {n * radius + Vector3(0, -h, 0), n * radius + Vector3(0, h, 0)});
        nor.insert(nor.end(), {n, n});
        uv.insert(uv.end(), {{u, 0}, {u, 1}});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        // Each column adds a bottom and a top vertex, so column i starts at 2 * i: for i = 1 the
        // quad is 2, 3, 5, 4.
        uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
        // a, b at phi, d, c one step on: (b - a) x (c - a) points outward.
        idx.insert(idx.end(), {a, b, c, a, c, d});
    }
    // Flat ends, a fan around each centre.
    for (float side : {1.0f, -1.0f}) {
        // The ends get vertices of their own because their normals point along y, not outward like
        // those of the side.
        uint32_t centre = static_cast<uint32_t>(pos.size());
        Vector3 n(0, side, 0);
        pos.push_back(n * h);
        nor.push_back(n);
        uv.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            float phi = 2 * Mathf::PI * static_cast<float>(i) / segments;
            pos.push_back(Vector3(std::cos(phi) * radius, side * h, std::sin(phi) * radius));
            nor.push_back(n);
            uv.push_back({0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            // The modulo closes the fan: with 32 segments the last wedge joins rim vertex 31 back
            // to rim vertex 0.
            uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % segments;
            // The same rim order seen from below runs the other way, so the lower end swaps a and
            // b to face outward.
            if (side > 0)
                idx.insert(idx.end(), {centre, b, a});
            else
                idx.insert(idx.end(), {centre, a, b});
        }
    }
    return Build("Cylinder", pos, nor, uv, idx);
}

}  // namespace zk::Primitives
