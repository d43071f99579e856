#pragma once
// glTF 2.0 binary (.glb) import shared by the mesh loader and the model
// loader. Conversion to this engine: x is mirrored (glTF's +x is this
// engine's -x for a model facing +z) and, since a mirror turns faces inside
// out, two corners of every triangle are swapped; v is flipped so that v = 0
// is the bottom of an image.
#include <filesystem>
#include <memory>
#include <string>

namespace tinygltf {
class Model;
}

namespace zk {

class GameObject;
class Mesh;

/// False (logged) when the file cannot be read as glTF binary. `name` is the
/// asset name: buffers in other files are read as assets next to it, through
/// Assets (never straight from the file system), and images are skipped.
bool ReadGlb(const std::filesystem::path& file, const std::string& name, tinygltf::Model& model);
/// The same for a .glb already in memory; `source` names it in messages.
bool ReadGlbMemory(const std::string& data, const std::string& name, const std::string& source,
                   tinygltf::Model& model);
/// The mesh a mesh asset is made of: the first skinned node's, else the
/// first mesh. Null (logged) when there is none or it is malformed.
std::shared_ptr<Mesh> GltfFirstMesh(const tinygltf::Model& model, const std::string& name,
                                    const std::string& source);
/// One glTF mesh (its primitives as submeshes) with the skin's weights, bind
/// poses and joint names when skinIndex >= 0. Null (logged) on bad data.
std::shared_ptr<Mesh> GltfMesh(const tinygltf::Model& model, int meshIndex, int skinIndex,
                               const std::string& name, const std::string& source);

/// The whole node tree of a .glb as GameObjects outside any world: one
/// object per node (name and local pose), a MeshFilter and MeshRenderer per
/// plain mesh node, a SkinnedMeshRenderer bound to the joint objects per
/// skinned node, one material per glTF material (base colour; vertex colours
/// when the mesh has them). A file with several root nodes gets a root object
/// named after the asset. Null (logged) when unreadable.
std::unique_ptr<GameObject> LoadGlbHierarchy(const std::filesystem::path& file,
                                             const std::string& name);
/// The same from a model already read.
std::unique_ptr<GameObject> GltfHierarchy(const tinygltf::Model& model, const std::string& name,
                                          const std::string& source);

}  // namespace zk
