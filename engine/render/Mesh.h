#pragma once
// Triangle mesh with the vertex streams the game uses: positions, normals,
// one uv set, 8-bit vertex colours, four bone weights per vertex and bind
// poses, and several submeshes (one per material slot). Coordinates are in
// the mesh's own space (metres). Data lives on the CPU; the render device
// uploads it lazily and re-uploads only what changed: assigning new bone
// weights touches the skin buffer alone, which is what a body split needs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/BoneWeight.h"

namespace zk {

struct GpuMesh;

class Mesh {
public:
    Mesh();
    ~Mesh();
    /// Copies every stream (not the GPU buffers).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    /// A separate copy, as game code makes before changing a shared asset.
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

    std::string name;
    /// Names of the bones the weights index, in order, when the mesh came
    /// from a rigged model; lets a renderer bind to a skeleton by name.
    std::vector<std::string> boneNames;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color32>& colors32() const { return colors32_; }
    std::vector<Color> colors() const;
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }

    // Each stream is taken over (an rvalue) or copied into the room the
    // mesh already has (an lvalue), so a mesh rebuilt from kept scratch
    // arrays every frame stops allocating once it has reached its size.
    void SetVertices(std::vector<Vector3>&& vertices);
    void SetVertices(const std::vector<Vector3>& vertices);
    void SetNormals(std::vector<Vector3>&& normals);
    void SetNormals(const std::vector<Vector3>& normals);
    void SetUVs(std::vector<Vector2>&& uv);
    void SetUVs(const std::vector<Vector2>& uv);
    void SetColors32(std::vector<Color32> colors);
    void SetColors(const std::vector<Color>& colors);
    /// Re-uploads only the skin stream.
    void SetBoneWeights(std::vector<BoneWeight>&& weights);
    void SetBoneWeights(const std::vector<BoneWeight>& weights);
    void SetBindposes(std::vector<Matrix4x4> bindposes);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count);
    /// Indices into the vertex arrays, three per triangle. Out-of-range
    /// indices are refused (logged, submesh left unchanged).
    bool SetTriangles(std::vector<uint32_t>&& indices, int submesh, bool calculateBounds = true);
    bool SetTriangles(const std::vector<uint32_t>& indices, int submesh,
                      bool calculateBounds = true);
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    /// All submeshes' indices, concatenated.
    std::vector<uint32_t> triangles() const;
    /// One submesh holding these indices.
    void SetTriangles(std::vector<uint32_t> indices) {
        SetSubMeshCount(1);
        SetTriangles(std::move(indices), 0);
    }

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void Clear();

    /// Hint that the mesh is rewritten often (lines, particles).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    // --- for the render device ---
    uint64_t geometryVersion() const { return geometryVersion_; }
    uint64_t skinVersion() const { return skinVersion_; }
    GpuMesh& gpu() const;

private:
    /// The submesh exists and every index names a vertex (else logged).
    bool TrianglesFit(const std::vector<uint32_t>& indices, int submesh) const;

    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors32_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_;
    bool dynamic_ = false;
    uint64_t geometryVersion_ = 1, skinVersion_ = 1;
    mutable std::unique_ptr<GpuMesh> gpu_;
};

}  // namespace zk
