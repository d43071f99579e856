// The plane cutter on closed shapes, convex and not, with holes and several
// loops: each half must be closed and consistently wound, its caps must face
// out of it, and the halves' volumes must add up to the whole.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "game/tools/MeshCutterV1.h"
#include "game/tools/MeshVolume.h"

namespace zarvik {
namespace {

using zk::Mesh;
using zk::Vector2;
using zk::Vector3;

std::shared_ptr<Mesh> Make(std::vector<Vector3> pos, std::vector<uint32_t> idx) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices(std::move(pos));
    m->SetTriangles(idx);
    if (MeshVolume(*m) < 0) {
        for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
        m->SetTriangles(idx);
    }
    return m;
}

/// A closed profile (r, y) turned about the y axis; points with r = 0 are poles.
std::shared_ptr<Mesh> Revolve(const std::vector<Vector2>& profile, int segments, bool closed) {
    std::vector<Vector3> pos;
    std::vector<uint32_t> idx;
    const uint32_t rows = uint32_t(profile.size());
    for (int i = 0; i < segments; ++i) {
        float phi = 2 * 3.14159265f * float(i) / float(segments);
        for (const Vector2& p : profile)
            pos.push_back({p.x * std::cos(phi), p.y, p.x * std::sin(phi)});
    }
    const uint32_t last = closed ? rows : rows - 1;
    for (uint32_t i = 0; i < uint32_t(segments); ++i) {
        uint32_t i1 = (i + 1) % uint32_t(segments);
        for (uint32_t j = 0; j < last; ++j) {
            uint32_t j1 = (j + 1) % rows;
            uint32_t a = i * rows + j, b = i * rows + j1, c = i1 * rows + j1, d = i1 * rows + j;
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    }
    return Make(pos, idx);
}

std::shared_ptr<Mesh> Capsule(float r, float h) {
    std::vector<Vector2> profile;
    for (int k = 0; k <= 8; ++k) {  // bottom pole to equator
        float a = -1.5707963f + 1.5707963f * float(k) / 8;
        profile.push_back({k == 0 ? 0.0f : r * std::cos(a), -h / 2 + r * std::sin(a)});
    }
    for (int k = 0; k <= 8; ++k) {  // equator to top pole
        float a = 1.5707963f * float(k) / 8;
        profile.push_back({k == 8 ? 0.0f : r * std::cos(a), h / 2 + r * std::sin(a)});
    }
    return Revolve(profile, 20, false);
}

std::shared_ptr<Mesh> Ring() {
    // A square section, 0.3 wide, about a circle of radius 1.
    return Revolve({{0.85f, -0.15f}, {1.15f, -0.15f}, {1.15f, 0.15f}, {0.85f, 0.15f}}, 24, true);
}

std::shared_ptr<Mesh> LPrism() {
    const Vector2 l[6] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<Vector3> pos;
    for (float z : {-0.5f, 0.5f})
        for (const Vector2& p : l) pos.push_back({p.x - 1, p.y - 1, z});
    std::vector<uint32_t> idx;
    // Ends: a fan from the inner corner (3) covers the L.
    for (uint32_t k : {4u, 5u, 0u, 1u}) {
        uint32_t next = (k + 1) % 6;
        idx.insert(idx.end(), {3, next, k});
        idx.insert(idx.end(), {9, 6 + k, 6 + next});
    }
    for (uint32_t k = 0; k < 6; ++k) {
        uint32_t n = (k + 1) % 6;
        idx.insert(idx.end(), {k, n, 6 + n, k, 6 + n, 6 + k});
    }
    return Make(pos, idx);
}

struct Check {
    int openEdges = 0;   // edges not met by exactly one opposite edge
    int inwardCaps = 0;  // cap triangles facing into their half
    int capTriangles = 0;
};

Check Inspect(const Mesh& half, const zarvik::CutPlane& plane, bool positiveHalf) {
    Check c;
    std::map<std::tuple<float, float, float>, int> ids;
    auto id = [&](const Vector3& p) {
        return ids.try_emplace({p.x, p.y, p.z}, int(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    const auto& p = half.vertices();
    auto tris = half.triangles();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        Vector3 a = p[tris[t]], b = p[tris[t + 1]], cc = p[tris[t + 2]];
        int ia = id(a), ib = id(b), ic = id(cc);
        ++edges[{ia, ib}];
        ++edges[{ib, ic}];
        ++edges[{ic, ia}];
        bool onPlane = std::fabs(plane.SignedDistance(a)) < 1e-5 &&
                       std::fabs(plane.SignedDistance(b)) < 1e-5 &&
                       std::fabs(plane.SignedDistance(cc)) < 1e-5;
        if (!onPlane) continue;
        float facing = Vector3::Dot(Vector3::Cross(b - a, cc - a), plane.normal);
        // A sliver of the side surface that grazes the plane has no facing
        // to speak of; caps are far larger.
        if (std::fabs(facing) < 1e-8f) continue;
        ++c.capTriangles;
        if (positiveHalf ? facing > 0 : facing < 0) ++c.inwardCaps;
    }
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1) ++c.openEdges;
    }
    return c;
}

struct Case {
    const char* shape;
    Vector3 point, normal;
    int minCaps;  // expected cap triangles per half, at least
};

class CutTable : public testing::TestWithParam<Case> {};

std::shared_ptr<Mesh> ShapeNamed(const std::string& name) {
    if (name == "cube") return zk::Primitives::Cube();
    if (name == "capsule") return Capsule(0.3f, 1.2f);
    if (name == "drum") return zk::Primitives::Cylinder(0.3f, 0.9f, 24);
    if (name == "L") return LPrism();
    return Ring();
}

TEST_P(CutTable, HalvesAreClosedCapsFaceOutAndVolumesAddUp) {
    const Case& k = GetParam();
    auto whole = ShapeNamed(k.shape);
    CutPlane plane = CutPlane::Through(k.point, k.normal);
    auto halves = MeshCutterV1::Cut(*whole, plane);
    double total = MeshVolume(*whole);
    double v0 = MeshVolume(*halves[0]), v1 = MeshVolume(*halves[1]);
    EXPECT_NEAR(v0 + v1, total, 1e-4) << k.shape;
    for (int h = 0; h < 2; ++h) {
        Check c = Inspect(*halves[size_t(h)], plane, h == 0);
        EXPECT_EQ(c.openEdges, 0) << k.shape << " half " << h;
        EXPECT_EQ(c.inwardCaps, 0) << k.shape << " half " << h;
        EXPECT_GE(c.capTriangles, k.minCaps) << k.shape << " half " << h;
        EXPECT_GT(h == 0 ? v0 : v1, 0) << k.shape << " half " << h;
        // Element 0 lies on the positive side, element 1 on the negative.
        for (const Vector3& p : halves[size_t(h)]->vertices()) {
            double d = plane.SignedDistance(p);
            EXPECT_TRUE(h == 0 ? d > -1e-5 : d < 1e-5) << k.shape << " half " << h;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CutTable,
    testing::Values(
        Case{"cube", {0, 0, 0}, {0, 1, 0}, 2}, Case{"cube", {0.1f, 0.2f, 0}, {1, 2, 0.5f}, 2},
        Case{"cube", {0.2f, 0.1f, -0.1f}, {0.3f, -0.4f, 1}, 2},
        Case{"capsule", {0, 0.45f, 0}, {0, 1, 0}, 10},
        Case{"capsule", {0.05f, 0, 0}, {1, 0.3f, 0.1f}, 10},
        Case{"drum", {0, 0.1f, 0}, {0.2f, 1, 0.1f}, 10},
        Case{"drum", {0.05f, 0, 0.02f}, {1, 0.1f, 0.3f}, 4}, Case{"L", {0, 0.5f, 0}, {0, 1, 0}, 2},
        // Crosses both arms of the L but not its corner: two loops.
        Case{"L", {0.25f, 0.25f, 0}, {1, 1, 0}, 2}, Case{"L", {0, 0, 0.1f}, {0.1f, 0.2f, 1}, 4},
        // Through the ring's middle: an annulus, an outline with a hole.
        Case{"ring", {0, 0.02f, 0}, {0, 1, 0.05f}, 24},
        // Across it: two separate loops.
        Case{"ring", {0.01f, 0, 0}, {1, 0, 0.1f}, 4},
        Case{"ring", {0.3f, 0, 0.2f}, {1, 0.5f, 0.3f}, 4}),
    [](const testing::TestParamInfo<Case>& param) {
        return std::string(param.param.shape) + "_" + std::to_string(param.index);
    });

TEST(MeshCutter, PlaneMissingTheMeshLeavesOneHalfEmpty) {
    auto cube = zk::Primitives::Cube();
    auto halves = MeshCutterV1::Cut(*cube, CutPlane::Through({0, 2, 0}, {0, 1, 0}));
    EXPECT_EQ(halves[0]->vertexCount(), 0);
    EXPECT_EQ(halves[1]->triangles().size(), cube->triangles().size());
    halves = MeshCutterV1::Cut(*cube, CutPlane::Through({0, 2, 0}, {0, -1, 0}));
    EXPECT_EQ(halves[1]->vertexCount(), 0);
    EXPECT_EQ(halves[0]->triangles().size(), cube->triangles().size());
}

TEST(MeshCutter, VertexOnThePlaneCountsAsNegative) {
    // One triangle touching y = 0 with a corner, the others below: not split.
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{0, 0, 0}, {1, -1, 0}, {-1, -1, 0}});
    m->SetTriangles({0, 1, 2});
    auto halves = MeshCutterV1::Cut(*m, CutPlane{{0, 1, 0}, 0});
    EXPECT_EQ(halves[0]->triangles().size(), 0u);
    EXPECT_EQ(halves[1]->triangles().size(), 3u);
}

}  // namespace
}  // namespace zarvik
