#pragma once
// Loaders for render assets, registered with Assets:
//   Material  <- .json  {"shader": "Lit", "color": [r,g,b,a], "mainTexture": "Textures/x",
//                        "mainTextureOffset": [u,v], "mainTextureScale": [u,v],
//                        "emissionColor": [r,g,b,a], "renderQueue": 2000,
//                        "floats": {...}, "colors": {...}, "vectors": {...}, "textures": {...}}
//   Texture2D <- .png
//   Mesh      <- .glb  (glTF 2.0 binary: the first skinned mesh, else the first mesh;
//                       primitives become submeshes; skin joints, weights, bind poses,
//                       vertex colours; mirrored into this engine's +x-right space
//                       with the faces kept outward)
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/FieldTable.h"

namespace zk {

class Material;
class Mesh;

std::shared_ptr<Material> LoadMaterialJson(const Json& doc, const std::string& name);
std::shared_ptr<Material> LoadMaterialFile(const std::filesystem::path& file,
                                           const std::string& name);
std::shared_ptr<Mesh> LoadGlbMesh(const std::filesystem::path& file, const std::string& name);

void RegisterRenderAssetLoaders();

}  // namespace zk
