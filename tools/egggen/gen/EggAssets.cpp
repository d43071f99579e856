#include "tools/egggen/gen/EggAssets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/tools/MeshCutterV1.h"
#include "game/tools/MeshVolume.h"
#include "game/tools/ObjFileWriter.h"
#include "tools/assetgen/MeshPiece.h"

namespace egggen {

using assetgen::Bytes;

using zk::Vector3;
using Json = nlohmann::ordered_json;

namespace {

constexpr float kPi = 3.14159265359f;
constexpr int kSegments = 48;  // round the axis
constexpr int kRings = 36;     // bottom to top
constexpr int kWedges = 12;
// Band boundaries up the egg (m), above the rim.
constexpr float kBands[] = {0.62f, 1.02f, 1.42f, 1.78f, 2.08f, 2.3f};
constexpr float kShellDensity = 300;    // kg/m^3
constexpr float kPoleOffset = 0.0017f;  // m
constexpr float kWedgeTurn = 0.031f;    // rad, off the meridians of the mesh

// The egg's outline at parameter t in [0, pi] from the bottom tip: height
// and radius, wider below the middle.
void Outline(float t, float height, float radius, float& y, float& r) {
    y = height / 2 * (1 - std::cos(t));
    r = radius * std::sin(t) * (1 + 0.12f * std::cos(t));
}

Json Vec(const Vector3& v) {
    auto r = [](float f) { return std::round(double(f) * 1e5) / 1e5; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

// Rings of one surface: the outer egg, or the inner one (smaller by the
// thickness all round) with its triangles turned inward.
void Surface(bool inner, std::vector<Vector3>& pos, std::vector<uint32_t>& idx) {
    const float height = inner ? kHeight - 2 * kThickness : kHeight;
    const float radius = inner ? kRadius - kThickness : kRadius;
    const float lift = inner ? kThickness : 0;
    const auto base = uint32_t(pos.size());
    // Pole, rings, pole. The poles sit a little off the axis and the cuts
    // between the segments' meridians, so no vertex lies on a cut plane.
    pos.push_back({kPoleOffset, lift, kPoleOffset});
    for (int i = 1; i < kRings; ++i) {
        float y = 0, r = 0;
        Outline(kPi * float(i) / float(kRings), height, radius, y, r);
        for (int k = 0; k < kSegments; ++k) {
            const float phi = 2 * kPi * float(k) / float(kSegments);
            pos.push_back({r * std::cos(phi), y + lift, r * std::sin(phi)});
        }
    }
    pos.push_back({kPoleOffset, height + lift, kPoleOffset});
    const uint32_t top = uint32_t(pos.size()) - 1;
    auto ring = [&](int i, int k) {
        return base + 1 + uint32_t((i - 1) * kSegments + (k % kSegments));
    };
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (inner)
            idx.insert(idx.end(), {a, c, b});
        else
            idx.insert(idx.end(), {a, b, c});
    };
    for (int k = 0; k < kSegments; ++k) tri(base, ring(1, k), ring(1, k + 1));
    for (int i = 1; i + 1 < kRings; ++i)
        for (int k = 0; k < kSegments; ++k) {
            tri(ring(i, k), ring(i + 1, k), ring(i + 1, k + 1));
            tri(ring(i, k), ring(i + 1, k + 1), ring(i, k + 1));
        }
    for (int k = 0; k < kSegments; ++k) tri(top, ring(kRings - 1, k + 1), ring(kRings - 1, k));
}

std::vector<std::shared_ptr<zk::Mesh>> CutAll(std::vector<std::shared_ptr<zk::Mesh>> parts,
                                              const zarvik::CutPlane& plane) {
    std::vector<std::shared_ptr<zk::Mesh>> next;
    for (const auto& part : parts)
        for (auto& half : zarvik::MeshCutterV1::Cut(*part, plane))
            if (half && zarvik::MeshVolume(*half) > 1e-5) next.push_back(half);
    return next;
}

Json EggPrefab(const std::vector<Piece>& pieces) {
    Json shells = Json::array(), refs = Json::array();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        std::map<std::tuple<float, float, float>, int> seen;
        Json points = Json::array();
        for (const Vector3& v : p.mesh->vertices())
            if (seen.emplace(std::make_tuple(v.x, v.y, v.z), 0).second) points.push_back(Vec(v));
        const std::string name = "Shell" + std::to_string(i + 1);
        const double mass =
            std::round(zarvik::MeshVolume(*p.mesh) * double(kShellDensity) * 100) / 100;
        shells.push_back(
            {{"name", name},
             {"layer", 10},
             {"position", Vec({p.centre[0], p.centre[1], p.centre[2]})},
             {"components",
              Json::array(
                  {{{"type", "Rigidbody"}, {"mass", mass}, {"angularDrag", 0.3}},
                   {{"type", "MeshCollider"}, {"convex", true}, {"points", points}},
                   {{"type", "FixedJoint"}, {"connectedBody", {{"id", 1}}}},
                   {{"type", "MeshFilter"}, {"mesh", "Meshes/EggShell_" + std::to_string(i + 1)}},
                   {{"type", "MeshRenderer"}, {"materials", {"Materials/EggShell"}}},
                   {{"type", "EggShell"}, {"body", name}, {"joint", name}, {"collider", name}}})}});
        refs.push_back(name);
    }
    // The root is referred to by id: paths name objects below it.
    return {
        {"name", "ZarvikEgg"},
        {"id", 1},
        {"components", Json::array({{{"type", "Rigidbody"}, {"mass", 80}, {"isKinematic", true}},
                                    {{"type", "Egg"},
                                     {"body", {{"id", 1}}},
                                     {"eggShells", refs},
                                     {"breakForce", 2500}}})},
        {"children", shells}};
}

}  // namespace

std::shared_ptr<zk::Mesh> ShellMesh() {
    std::vector<Vector3> pos;
    std::vector<uint32_t> idx;
    Surface(false, pos, idx);
    Surface(true, pos, idx);
    auto mesh = std::make_shared<zk::Mesh>();
    mesh->name = "EggShell";
    mesh->SetVertices(std::move(pos));
    mesh->SetTriangles(std::move(idx));
    mesh->RecalculateNormals();
    return mesh;
}

std::vector<Piece> ShellPieces() {
    std::vector<std::shared_ptr<zk::Mesh>> parts{ShellMesh()};
    // The open bottom: keep what is above the rim.
    parts = CutAll(parts, zarvik::CutPlane::Through({0, kRimHeight, 0}, {0, 1, 0}));
    std::vector<std::shared_ptr<zk::Mesh>> kept;
    for (auto& p : parts) {
        Vector3 c;
        zarvik::MeshVolume(*p, &c);
        if (c.y > kRimHeight) kept.push_back(p);
    }
    parts.swap(kept);
    for (float y : kBands) parts = CutAll(parts, zarvik::CutPlane::Through({0, y, 0}, {0, 1, 0}));
    // Wedges: half as many planes through the axis, each splitting both
    // sides. The tip, where the shell crosses the axis, takes two of them at
    // right angles: a cap left by one plane through the axis has points on
    // it once a second has crossed it, and a third plane through the same
    // line cannot tell their sides apart.
    std::vector<std::shared_ptr<zk::Mesh>> cut;
    for (auto& band : parts) {
        Vector3 c;
        zarvik::MeshVolume(*band, &c);
        const bool tip = c.y > kBands[std::size(kBands) - 1];
        std::vector<std::shared_ptr<zk::Mesh>> wedges{band};
        for (int k = 0; k < kWedges / 2; k += tip ? kWedges / 4 : 1) {
            const float phi = kPi * (float(k) + 0.5f) / float(kWedges / 2) + kWedgeTurn;
            wedges = CutAll(
                wedges, zarvik::CutPlane::Through({0, 0, 0}, {std::cos(phi), 0, std::sin(phi)}));
        }
        cut.insert(cut.end(), wedges.begin(), wedges.end());
    }
    parts.swap(cut);
    std::vector<Piece> pieces = assetgen::CentredPieces(parts);
    // A fixed order: bottom band first, round the axis within a band.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        const int ba = int(std::floor(a.centre[1] / 0.05f)),
                  bb = int(std::floor(b.centre[1] / 0.05f));
        if (ba != bb) return ba < bb;
        return std::atan2(a.centre[2], a.centre[0]) < std::atan2(b.centre[2], b.centre[0]);
    });
    return pieces;
}

std::vector<GeneratedFile> GenerateEggAssets() {
    std::vector<GeneratedFile> out;
    const auto pieces = ShellPieces();
    for (size_t i = 0; i < pieces.size(); ++i)
        out.push_back({"Meshes/EggShell_" + std::to_string(i + 1) + ".obj",
                       Bytes(zarvik::ObjFileWriter::ToText(*pieces[i].mesh, 0))});
    out.push_back({"Materials/EggShell.json",
                   Bytes(Json{{"shader", "Lit"}, {"color", Json::array({0.97, 0.93, 0.84, 1})}})});
    out.push_back({"Prefabs/ZarvikEgg.json", Bytes(EggPrefab(pieces))});
    return out;
}

}  // namespace egggen
