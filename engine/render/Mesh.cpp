/*
 * Keeps a mesh's vertex arrays, index lists and skin data on the CPU and tracks changes for its GL
 * copy. Setters of vertex and index data raise geometryVersion_ and setters of bone weights raise
 * skinVersion_; GpuMesh holds a matching pair of counters. Set vertices before triangles, since
 * the index check uses the current vertex count. No GL call is made here: the names of a dying
 * GpuMesh go to GpuGarbage.
 */
#include "engine/render/Mesh.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/GpuGarbage.h"
#include "engine/render/GpuMesh.h"

namespace zk {

// Names still 0 are ignored by the queue, so a mesh that was never uploaded adds nothing.
GpuMesh::~GpuMesh() {
    GpuGarbage::VertexArray(vao, context);
    GpuGarbage::Buffer(vertexBuffer, context);
    GpuGarbage::Buffer(skinBuffer, context);
    GpuGarbage::Buffer(indexBuffer, context);
}

// Drops the names without queueing them for deletion, and leaves context as it was.
void GpuMesh::Reset() {
    vao = vertexBuffer = skinBuffer = indexBuffer = 0;
    geometryVersion = skinVersion = 0;
    hasColors = hasSkin = false;
    ranges.clear();
}

// One empty submesh from the start lets SetTriangles fill submesh 0 without a SetSubMeshCount
// call.
Mesh::Mesh() {
    submeshes_.resize(1);
}
Mesh::~Mesh() = default;

// gpu_ is left out: two owners would queue the same GL names for deletion twice. The copy gets its
// own GpuMesh on its first gpu() call.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      boneNames(o.boneNames),
      vertices_(o.vertices_),
      normals_(o.normals_),
      uv_(o.uv_),
      colors32_(o.colors32_),
      boneWeights_(o.boneWeights_),
      bindposes_(o.bindposes_),
      submeshes_(o.submeshes_),
      bounds_(o.bounds_),
      dynamic_(o.dynamic_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    boneNames = o.boneNames;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    uv_ = o.uv_;
    colors32_ = o.colors32_;
    boneWeights_ = o.boneWeights_;
    bindposes_ = o.bindposes_;
    submeshes_ = o.submeshes_;
    bounds_ = o.bounds_;
    dynamic_ = o.dynamic_;
    // This mesh keeps its own GpuMesh, whose buffers may hold the old data; the raised counters
    // mark that.
    ++geometryVersion_;
    ++skinVersion_;
    return *this;
}

GpuMesh& Mesh::gpu() const {
    if (!gpu_) gpu_ = std::make_unique<GpuMesh>();
    return *gpu_;
}

std::vector<Color> Mesh::colors() const {
    std::vector<Color> out;
    out.reserve(colors32_.size());
    for (const Color32& c : colors32_) out.push_back(c.ToColor());
    return out;
}

void Mesh::SetVertices(std::vector<Vector3>&& vertices) {
    vertices_ = std::move(vertices);
    ++geometryVersion_;
}
// Copies into the existing storage, so refilling with no more vertices than before needs no
// allocation; the rvalue overload takes over the caller's storage instead.
void Mesh::SetVertices(const std::vector<Vector3>& vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    ++geometryVersion_;
}
void Mesh::SetNormals(std::vector<Vector3>&& normals) {
    normals_ = std::move(normals);
    ++geometryVersion_;
}
void Mesh::SetNormals(const std::vector<Vector3>& normals) {
    normals_.assign(normals.begin(), normals.end());
    ++geometryVersion_;
}
void Mesh::SetUVs(std::vector<Vector2>&& uv) {
    uv_ = std::move(uv);
    ++geometryVersion_;
}
void Mesh::SetUVs(const std::vector<Vector2>& uv) {
    uv_.assign(uv.begin(), uv.end());
    ++geometryVersion_;
}
void Mesh::SetColors32(std::vector<Color32> colors) {
    colors32_ = std::move(colors);
    ++geometryVersion_;
}
void Mesh::SetColors(const std::vector<Color>& colors) {
    std::vector<Color32> c;
    c.reserve(colors.size());
    for (const Color& k : colors) c.emplace_back(k);
    SetColors32(std::move(c));
}
void Mesh::SetBoneWeights(std::vector<BoneWeight>&& weights) {
    boneWeights_ = std::move(weights);
    ++skinVersion_;
}
void Mesh::SetBoneWeights(const std::vector<BoneWeight>& weights) {
    boneWeights_.assign(weights.begin(), weights.end());
    ++skinVersion_;
}
void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
    bindposes_ = std::move(bindposes);
}

// Shrinking discards the last index lists and growing adds empty ones; a negative count is taken
// as 0.
void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(static_cast<size_t>(count < 0 ? 0 : count));
    ++geometryVersion_;
}

bool Mesh::TrianglesFit(const std::vector<uint32_t>& indices, int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Log::Error("[Mesh.SetTriangles] submesh " + std::to_string(submesh) + " out of range");
        return false;
    }
    // One bad index rejects the whole list, because RecalculateNormals indexes vertices_
    // unchecked.
    for (uint32_t i : indices) {
        if (i >= vertices_.size()) {
            Log::Error("[Mesh.SetTriangles] index " + std::to_string(i) + " out of range (" +
                       std::to_string(vertices_.size()) + " vertices)");
            return false;
        }
    }
    return true;
}

bool Mesh::SetTriangles(std::vector<uint32_t>&& indices, int submesh, bool calculateBounds) {
    if (!TrianglesFit(indices, submesh)) return false;
    // Drops an incomplete last triangle: 7 indices become 6.
    indices.resize(indices.size() / 3 * 3);
    submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
    ++geometryVersion_;
    if (calculateBounds) RecalculateBounds();
    return true;
}

bool Mesh::SetTriangles(const std::vector<uint32_t>& indices, int submesh, bool calculateBounds) {
    if (!TrianglesFit(indices, submesh)) return false;
    const auto whole = static_cast<std::ptrdiff_t>(indices.size() / 3 * 3);
    submeshes_[static_cast<size_t>(submesh)].assign(indices.begin(), indices.begin() + whole);
    ++geometryVersion_;
    if (calculateBounds) RecalculateBounds();
    return true;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<uint32_t> empty;
    if (submesh < 0 || submesh >= subMeshCount()) return empty;
    return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// Sums face normals per vertex, so vertices shared by triangles get a smooth blend. The cross
// product's length is twice the triangle's area, so large faces weigh more. The stored indices
// must still fit vertices_: SetVertices does not check them again when the array shrinks.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (auto& s : submeshes_) {
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3& a = vertices_[s[t]];
            const Vector3& b = vertices_[s[t + 1]];
            const Vector3& c = vertices_[s[t + 2]];
            // Front faces wind clockwise as seen from the front, so in this
            // y-up, +z-forward space (b - a) x (c - a) points out of the face.
            Vector3 f = Vector3::Cross(b - a, c - a);
            // With a = (0,0,0), b = (0,1,0) and c = (1,0,0), f is (0,0,-1), towards a viewer
            // looking along +z.
            n[s[t]] += f;
            n[s[t + 1]] += f;
            n[s[t + 2]] += f;
        }
    }
    for (auto& v : n) v = v.normalized();
    SetNormals(std::move(n));
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: a mesh spanning x = 5 to 8 gets
    // just that range. Vertices that no triangle uses still count.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Goes back to one empty submesh, as after construction; name, boneNames and the dynamic flag
// stay.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors32_.clear();
    boneWeights_.clear();
    bindposes_.clear();
    submeshes_.assign(1, {});
    bounds_ = Bounds();
    ++geometryVersion_;
    ++skinVersion_;
}

}  // namespace zk
