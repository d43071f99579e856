#pragma once
// Reads Wavefront OBJ text into a mesh: positions, texture coordinates,
// normals and polygon faces (fanned into triangles), with the corner forms
// v, v/t, v//n and v/t/n and negative (relative) indices. Every distinct
// corner becomes one vertex. Groups, objects, materials and smoothing are
// read past. The game loads its cut meshes through it (.obj assets), and the
// tests read back what ObjFileWriter writes.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zk {
class Mesh;
}

namespace zarvik {

class ObjFileReader {
public:
    /// Null when the text holds a malformed line or an index out of range
    /// (`error` says which line).
    static std::shared_ptr<zk::Mesh> Parse(std::string_view text, std::string* error = nullptr);
    static std::shared_ptr<zk::Mesh> Load(const std::filesystem::path& file,
                                          const std::string& name);
    /// Lets scene files name .obj meshes.
    static void RegisterAssetLoader();
};

}  // namespace zarvik
