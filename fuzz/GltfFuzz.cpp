// glTF binaries: the container, the JSON inside it and every accessor are
// read as the mesh and model loaders read them.
#include <cstddef>
#include <cstdint>
#include <string>

#include <tiny_gltf.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/GltfImport.h"
#include "engine/render/Mesh.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        zk::fuzz::QuietLogs();
        zk::Assets::SetRoot(zk::fuzz::SourceAssets());
        return true;
    }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tinygltf::Model model;
    if (!zk::ReadGlbMemory(bytes, "Characters/Fuzz", "fuzz", model)) return 0;
    auto mesh = zk::GltfFirstMesh(model, "Characters/Fuzz", "fuzz");
    auto tree = zk::GltfHierarchy(model, "Characters/Fuzz", "fuzz");
    return 0;
}
