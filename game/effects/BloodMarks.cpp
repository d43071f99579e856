/*
 * Keeps a pool of flat quads in the owner's local space and draws them as one mesh. Prepare can
 * build the component ahead under a holder, and On finds, adopts or makes the one for an owner.
 * Add turns a landing into a centre and two half axes and sets dirty_; LateUpdate then ages the
 * marks and has Rebuild write all the quads anew while one is still spreading or dirty_ is set.
 * Awake must have made the mesh before Rebuild can draw, and until then Rebuild returns at once.
 */
#include "game/effects/BloodMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/Tween.h"

namespace zarvik {

using zk::Vector2;
using zk::Vector3;

namespace {
constexpr const char* kObjectName = "BloodMarks";
constexpr float kLift = 0.004f;       // metres above the surface, against depth fighting
constexpr float kStartScale = 0.35f;  // a fresh mark's share of its final size
}  // namespace

namespace {
// Both the name and the component must match, so a child that merely shares the name is passed
// over.
BloodMarks* MarksUnder(zk::GameObject& owner) {
    for (auto& child : owner.children()) {
        if (child->name() != kObjectName) continue;
        if (auto* marks = child->GetComponent<BloodMarks>()) return marks;
    }
    return nullptr;
}
BloodMarks* MakeUnder(zk::GameObject& owner) {
    auto go = std::make_unique<zk::GameObject>(kObjectName);
    zk::GameObject* made = owner.AdoptChild(std::move(go));
    return made->AddComponent<BloodMarks>();
}
// Where Prepare left the marks made ahead (a weak reference: null once gone).
zk::Ref<zk::GameObject>& SpareHolder() {
    static zk::Ref<zk::GameObject> holder;
    return holder;
}
}  // namespace

BloodMarks* BloodMarks::On(zk::GameObject& owner) {
    if (BloodMarks* marks = MarksUnder(owner)) return marks;
    // The spare is taken only from a living holder in the same world. Moving it leaves the holder
    // without one, so the next owner gets a newly made component unless Prepare has run again.
    if (zk::GameObject* holder = SpareHolder().get();
        holder && holder != &owner && holder->world() == owner.world()) {
        if (BloodMarks* spare = MarksUnder(*holder)) {
            // Placed as a fresh one would be: last among the owner's
            // children, at the owner's frame.
            spare->transform().SetParent(&owner.transform(), false);
            return spare;
        }
    }
    return MakeUnder(owner);
}

void BloodMarks::Prepare(zk::GameObject& holder) {
    SpareHolder() = zk::Ref<zk::GameObject>(&holder);
    if (!MarksUnder(holder)) MakeUnder(holder);
}

float BloodMarks::NextRandom() {
    // A private sequence: marks never draw from the game's random source.
    rng_ ^= rng_ << 13;
    // Shifts and xors never turn a nonzero state into zero, so the nonzero seed keeps the sequence
    // running; a zero state would stay zero for good.
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result lies in 0..1 and never reaches
    // 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void BloodMarks::Awake() {
    auto* filter = gameObject().GetComponent<zk::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<zk::MeshFilter>();
    auto* renderer = gameObject().GetComponent<zk::MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<zk::MeshRenderer>();
    renderer->castShadows = false;
    if (auto m = zk::Assets::Load<zk::Material>(material)) renderer->SetSharedMaterial(m);
    mesh_ = std::make_shared<zk::Mesh>();
    mesh_->name = kObjectName;
    mesh_->MarkDynamic();
    mesh_->SetSubMeshCount(1);
    filter->SetSharedMesh(mesh_);
    // At least one mark's room is reserved even when maxMarks is 0, a setting with which Add
    // stores nothing.
    const auto most = static_cast<size_t>(std::max(maxMarks, 1));
    marks_.reserve(most);
    // Room for the fullest pool, in the scratch streams and in the mesh
    // (which takes these empty arrays over with their room), so marks can
    // keep appearing without a new array each frame.
    verts_.reserve(4 * most);
    normals_.reserve(4 * most);
    uvs_.reserve(4 * most);
    // Each mark takes 4 vertices and 12 indices, as its two triangles are written in both
    // windings. With 512 marks that is 2048 vertices and 6144 indices.
    indices_.reserve(12 * most);
    std::vector<Vector3> verts, normals;
    std::vector<zk::Vector2> uvs;
    std::vector<uint32_t> indices;
    verts.reserve(4 * most);
    normals.reserve(4 * most);
    uvs.reserve(4 * most);
    indices.reserve(12 * most);
    mesh_->SetVertices(std::move(verts));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetUVs(std::move(uvs));
    mesh_->SetTriangles(std::move(indices), 0, false);
}

void BloodMarks::Add(const Vector3& position, const Vector3& normal, float size,
                     const Vector3& along, float stretch) {
    if (maxMarks <= 0 || size <= 0) return;
    const zk::Transform& t = transform();
    // Directions and position are brought into local space, so the marks follow their object when
    // it moves.
    Vector3 n = t.InverseTransformDirection(normal).normalized();
    // A normalized vector has length 1 or, for a zero normal, 0; the 0.5 tells the two apart, and
    // a missing normal counts as flat ground.
    if (n.sqrMagnitude() < 0.5f) n = Vector3::up();
    Vector3 u = t.InverseTransformDirection(along);
    // Taking out the part along the normal leaves the path within the surface. A drop falling
    // straight down leaves next to nothing and gets a random turn below.
    u -= n * Vector3::Dot(u, n);
    if (u.sqrMagnitude() < 1e-6f) {
        // No path to follow: any way round.
        const float a = NextRandom() * 2 * zk::Mathf::PI;
        // The helper axis must not be parallel to n, or the cross product would vanish; on floors,
        // where n is close to up, right is used instead.
        const Vector3 side = std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right();
        const Vector3 e1 = Vector3::Cross(n, side).normalized();
        const Vector3 e2 = Vector3::Cross(n, e1);
        u = e1 * std::cos(a) + e2 * std::sin(a);
        stretch = 1;
    }
    u = u.normalized();
    const Vector3 v = Vector3::Cross(n, u);
    Mark m;
    const float half = 0.5f * size;
    m.center = t.InverseTransformPoint(position) + n * kLift;
    // Stretch only lengthens a mark: values below 1 count as 1. A size of 0.2 with stretch 1.5
    // gives half axes of 0.15 along the path and 0.1 across it.
    m.axisU = u * (half * std::max(stretch, 1.0f));
    m.axisV = v * half;
    // Picks 0 to 3, one for each cell of the atlas.
    m.variant = static_cast<uint8_t>(std::min(3, static_cast<int>(NextRandom() * 4)));
    if (static_cast<int>(marks_.size()) < maxMarks) {
        marks_.push_back(m);
    } else {
        marks_[static_cast<size_t>(next_)] = m;  // the oldest makes room
    }
    // While the pool fills, next_ runs along with its size and wraps to 0 as it becomes full,
    // which is where the oldest mark lies. With maxMarks 3 the fourth mark replaces index 0, the
    // fifth index 1.
    next_ = (next_ + 1) % maxMarks;
    count_ = static_cast<int>(marks_.size());
    dirty_ = true;
}

void BloodMarks::Clear() {
    marks_.clear();
    next_ = count_ = 0;
    // With no marks left nothing grows, so only this flag makes LateUpdate rebuild and empty the
    // mesh.
    dirty_ = true;
}

void BloodMarks::LateUpdate() {
    const float dt = zk::Time::deltaTime();
    bool growing = false;
    for (Mark& m : marks_) {
        if (m.age >= growSeconds) continue;
        m.age += dt;
        // Set after the age has advanced, so the step that carries a mark past growSeconds is
        // still drawn and it doesn't stay short of its full size.
        growing = true;
    }
    // dirty_ also covers growSeconds of 0, where a new mark counts as grown from the start and
    // would otherwise not be drawn.
    if (growing || dirty_) Rebuild();
    dirty_ = false;
}

void BloodMarks::Rebuild() {
    if (!mesh_) return;
    const size_t n = marks_.size();
    std::vector<Vector3>& verts = verts_;
    std::vector<Vector3>& normals = normals_;
    std::vector<Vector2>& uvs = uvs_;
    std::vector<uint32_t>& idx = indices_;
    verts.clear();
    normals.clear();
    uvs.clear();
    idx.clear();
    zk::Bounds bounds;
    for (size_t i = 0; i < n; ++i) {
        const Mark& m = marks_[i];
        const float grown = growSeconds > 0 ? Tween::OutCubic(m.age / growSeconds) : 1.0f;
        // Runs from 0.35 to 1 of the final size: with grown at 0.5 the scale is 0.35 + 0.65 * 0.5
        // = 0.675.
        const float s = kStartScale + (1 - kStartScale) * grown;
        const Vector3 u = m.axisU * s, v = m.axisV * s;
        // Add made the second axis as n x u, so u x v points back along the surface normal.
        const Vector3 normal = Vector3::Cross(u, v).normalized();
        const auto b = static_cast<uint32_t>(verts.size());
        verts.insert(verts.end(),
                     {m.center - u - v, m.center - u + v, m.center + u + v, m.center + u - v});
        normals.insert(normals.end(), {normal, normal, normal, normal});
        // Column and row of the 2 x 2 atlas: variant 2 starts at (0, 0.5), variant 3 at (0.5,
        // 0.5).
        const float u0 = 0.5f * static_cast<float>(m.variant % 2);
        const float v0 = 0.5f * static_cast<float>(m.variant / 2);
        uvs.insert(uvs.end(), {{u0, v0}, {u0, v0 + 0.5f}, {u0 + 0.5f, v0 + 0.5f}, {u0 + 0.5f, v0}});
        // Both windings, so a mark reads from above whichever way its axes turned.
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3, b, b + 2, b + 1, b, b + 3, b + 2});
        for (int k = 0; k < 4; ++k) {
            // The box starts at the first corner; growing a default one would risk taking in a
            // point where no mark lies.
            if (i == 0 && k == 0)
                bounds = zk::Bounds(verts[b], Vector3::zero());
            else
                bounds.Encapsulate(verts[b + static_cast<uint32_t>(k)]);
        }
    }
    mesh_->SetVertices(verts);
    mesh_->SetNormals(normals);
    mesh_->SetUVs(uvs);
    mesh_->SetTriangles(idx, 0, false);
    mesh_->SetBounds(bounds);
}

ZK_COMPONENT_IMPL(BloodMarks)

}  // namespace zarvik
