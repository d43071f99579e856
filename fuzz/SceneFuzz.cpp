// Scene and prefab text, built with every component type of the game and the
// real prefabs within reach: whatever the bytes, the build ends with a tree
// or with nothing, never with a crash.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSerializer.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        zk::fuzz::QuietLogs();
        zk::Assets::SetRoot(zk::fuzz::SourceAssets());
        zarvik::RegisterGameTypes();
        return true;
    }();
    (void)ready;
    auto roots = zk::SceneSerializer::BuildSceneText(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    for (auto& root : roots) (void)zk::SceneSerializer::SaveNode(*root);
    return 0;
}
