/*
 * Cuts a triangle mesh with a plane into two new meshes. Cut sorts whole triangles by side, splits
 * the straddling ones and records a directed segment for each split. AddCaps then chains the
 * segments into loops, triangulates them and adds each cap triangle to both halves with opposite
 * winding. Only after that are the halves built, because building moves their data out. Start
 * applies this to the object's own mesh and creates an object for each half.
 */
#include "game/tools/MeshCutterV1.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/tools/PolygonTriangulator.h"

namespace zarvik {

ZK_COMPONENT_IMPL(MeshCutterV1)

namespace {

using zk::Vector2;
using zk::Vector3;

// A position compared by its exact bits, with no tolerance. This works for chaining because
// Crossing gives identical bits for a shared edge; computing a crossing any other way would break
// the loops.
struct Key {
    uint32_t x, y, z;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        return (size_t(k.x) * 73856093u) ^ (size_t(k.y) * 19349663u) ^ (size_t(k.z) * 83492791u);
    }
};
Key KeyOf(const Vector3& p) {
    Key k;
    // Copies the float's bits instead of converting its value, so even 0 and -0 give different
    // keys.
    std::memcpy(&k.x, &p.x, 4);
    std::memcpy(&k.y, &p.y, 4);
    std::memcpy(&k.z, &p.z, 4);
    return k;
}

// Triangles collected for one side. Corners are never shared between triangles, so the
// recalculated normals stay flat per face.
struct Half {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    void Add(const Vector3& a, const Vector3& b, const Vector3& c) {
        // A corner repeated (a crossing that lands on a vertex) adds nothing.
        if (a == b || b == c || c == a) return;
        uint32_t i = uint32_t(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        triangles.insert(triangles.end(), {i, i + 1, i + 2});
    }
    // Moves the collected arrays into the mesh, so call it once, after the last Add.
    std::shared_ptr<zk::Mesh> Build(const char* name) {
        auto mesh = std::make_shared<zk::Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(vertices));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateNormals();
        return mesh;
    }
};

/// The crossing of edge p-q with the plane, from the positive end, so both
/// triangles sharing the edge get the same bits.
Vector3 Crossing(const Vector3& pos, double dPos, const Vector3& neg, double dNeg) {
    // dPos is above 0 and dNeg is 0 or below, so the divisor is positive and t lies above 0 and at
    // most 1. Distances 3 and -1 give t = 3 / 4, three quarters of the way to the negative end.
    double t = dPos / (dPos - dNeg);
    auto along = [t](float a, float b) { return float(double(a) + (double(b) - double(a)) * t); };
    return {along(pos.x, neg.x), along(pos.y, neg.y), along(pos.z, neg.z)};
}

struct Segment {
    Vector3 from, to;  // along the positive half's border
    bool used = false;
};

// Closes both halves. It needs the segments of the whole mesh, since a loop can pass through
// triangles from different submeshes.
void AddCaps(std::vector<Segment>& segments, const CutPlane& plane, Half& positive,
             Half& negative) {
    // Several segments may start at one point where outlines touch, hence a multimap; the walk
    // takes the first unused one.
    std::unordered_multimap<Key, size_t, KeyHash> starts;
    for (size_t i = 0; i < segments.size(); ++i) starts.emplace(KeyOf(segments[i].from), i);
    std::vector<std::vector<Vector3>> loops;
    bool open = false;
    for (size_t s = 0; s < segments.size(); ++s) {
        if (segments[s].used) continue;
        segments[s].used = true;
        std::vector<Vector3> loop{segments[s].from};
        const Key first = KeyOf(segments[s].from);
        Vector3 cur = segments[s].to;
        bool closed = false;
        // Each pass either ends the walk or uses up one more segment, so the guard is an upper
        // bound on the steps.
        for (size_t guard = 0; guard <= segments.size(); ++guard) {
            Key k = KeyOf(cur);
            // Tested before the push, so a closed loop doesn't repeat its first point at the end.
            if (k == first) {
                closed = true;
                break;
            }
            loop.push_back(cur);
            size_t next = SIZE_MAX;
            auto range = starts.equal_range(k);
            for (auto it = range.first; it != range.second; ++it)
                if (!segments[it->second].used) {
                    next = it->second;
                    break;
                }
            if (next == SIZE_MAX) break;
            segments[next].used = true;
            cur = segments[next].to;
        }
        // A closed loop of fewer than three points has no area to fill, and is reported together
        // with the open ones.
        if (closed && loop.size() >= 3)
            loops.push_back(std::move(loop));
        else
            open = true;
    }
    if (open) zk::Log::Error("[MeshCutterV1.Cut] a cut outline does not close; left uncapped");
    if (loops.empty()) return;

    // Plane basis with u x v = n, so counter-clockwise in (u, v) faces +n.
    const Vector3 n = plane.normal.normalized();
    // Crosses n with an axis that is not nearly parallel to it, which would give a vector too
    // short to normalise well. For n = (0, 1, 0), u is (0, 0, 1) and v is (1, 0, 0).
    Vector3 u = std::fabs(n.x) < 0.9f ? Vector3::Cross(Vector3(1, 0, 0), n)
                                      : Vector3::Cross(Vector3(0, 1, 0), n);
    u = u.normalized();
    const Vector3 v = Vector3::Cross(n, u);
    std::vector<std::vector<Vector2>> flat;
    std::vector<Vector3> all;
    for (const auto& loop : loops) {
        std::vector<Vector2> f;
        f.reserve(loop.size());
        for (const Vector3& p : loop) {
            f.push_back({Vector3::Dot(p, u), Vector3::Dot(p, v)});
            // The triangulator's indices count through the loops one after another, so this list
            // must be filled in the same order as the flat outlines.
            all.push_back(p);
        }
        flat.push_back(std::move(f));
    }
    std::vector<uint32_t> tris = PolygonTriangulator::Triangulate(flat);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3& a = all[tris[t]];
        const Vector3& b = all[tris[t + 1]];
        const Vector3& c = all[tris[t + 2]];
        negative.Add(a, b, c);  // faces +n, out of the negative half
        positive.Add(a, c, b);  // faces -n
    }
}

}  // namespace

// Works in the mesh's own space and leaves the source unchanged. All submeshes are merged into the
// two halves.
std::array<std::shared_ptr<zk::Mesh>, 2> MeshCutterV1::Cut(const zk::Mesh& mesh,
                                                           const CutPlane& plane) {
    const auto& pos = mesh.vertices();
    std::vector<double> dist(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) dist[i] = plane.SignedDistance(pos[i]);
    Half positive, negative;
    std::vector<Segment> segments;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& idx = mesh.GetTriangles(sub);
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const uint32_t c[3] = {idx[t], idx[t + 1], idx[t + 2]};
            // A corner exactly on the plane counts as negative, so every corner has one of two
            // sides and a split triangle always has a single lone corner.
            const bool side[3] = {dist[c[0]] > 0, dist[c[1]] > 0, dist[c[2]] > 0};
            if (side[0] == side[1] && side[1] == side[2]) {
                (side[0] ? positive : negative).Add(pos[c[0]], pos[c[1]], pos[c[2]]);
                continue;
            }
            // Rotate so the lone corner comes first; the winding is kept.
            int lone = side[0] == side[1] ? 2 : (side[0] == side[2] ? 1 : 0);
            // N and P follow L in winding order. The cut leaves triangle L, xn, xp on one side and
            // the quad N, P, xp, xn on the other, which is split along P-xn.
            uint32_t L = c[lone], N = c[(lone + 1) % 3], P = c[(lone + 2) % 3];
            const bool lonePositive = side[lone];
            Vector3 xn = lonePositive ? Crossing(pos[L], dist[L], pos[N], dist[N])
                                      : Crossing(pos[N], dist[N], pos[L], dist[L]);
            Vector3 xp = lonePositive ? Crossing(pos[L], dist[L], pos[P], dist[P])
                                      : Crossing(pos[P], dist[P], pos[L], dist[L]);
            Half& loneHalf = lonePositive ? positive : negative;
            Half& otherHalf = lonePositive ? negative : positive;
            loneHalf.Add(pos[L], xn, xp);
            otherHalf.Add(pos[N], pos[P], xn);
            otherHalf.Add(pos[P], xp, xn);
            // Happens when the lone corner lies on the plane: both crossings land on it, the other
            // half receives the whole triangle, and there is no border to record.
            if (xn == xp) continue;
            // The direction follows the positive half's winding, so where two triangles share a
            // cut edge, one segment ends at the point where the next begins.
            if (lonePositive)
                segments.push_back({xn, xp});
            else
                segments.push_back({xp, xn});
        }
    }
    if (!segments.empty()) AddCaps(segments, plane, positive, negative);
    return {positive.Build("Mesh1"), negative.Build("Mesh2")};
}

void MeshCutterV1::Start() {
    auto* filter = gameObject().GetComponent<zk::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    // The plane is y = 0 in the mesh's space, as Cut reads the vertices without the object's
    // transform.
    auto halves = Cut(*filter->sharedMesh(), CutPlane{{0, 1, 0}, 0});
    auto* renderer = gameObject().GetComponent<zk::MeshRenderer>();
    const char* names[2] = {"Mesh1", "Mesh2"};
    for (int i = 0; i < 2; ++i) {
        // Both objects are created even if one half is empty.
        zk::GameObject* half = world()->CreateGameObject(names[i]);
        half->AddComponent<zk::MeshFilter>()->SetSharedMesh(halves[size_t(i)]);
        auto* r = half->AddComponent<zk::MeshRenderer>();
        if (renderer) r->SetSharedMaterials(renderer->sharedMaterials());
    }
}

}  // namespace zarvik
