// humanprefab <assets folder> [output file]: writes Prefabs/ZarvikHuman.json
// (or the given file) from the rig of Characters/Human.glb, or from the
// built-in rig when that file is missing.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "game/human/HumanTypes.h"
#include "game/human/RagdollDriveTypes.h"
#include "game/tools/ToolTypes.h"
#include "tools/humanprefab/PrefabBuilders.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: humanprefab <assets folder> [output file]\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    zk::Assets::SetRoot(assets);
    zk::SceneSerializer::RegisterPrefabLoader();
    zk::RegisterRenderModule();
    zk::RegisterPhysicsModule();
    zarvik::RegisterRagdollDriveTypes();
    zarvik::RegisterHumanTypes();
    zarvik::RegisterToolTypes();

    std::vector<humanprefab::RigBone> rig = humanprefab::LoadRig(assets / "Characters/Human.glb");
    humanprefab::HumanOptions options;
    if (rig.empty()) {
        std::cerr << "humanprefab: no rig in Characters/Human.glb, using the built-in rig\n";
        rig = humanprefab::DefaultRig();
    } else {
        options.bodyMesh = "Characters/Human";
    }
    zk::World world;
    zk::GameObject* human = humanprefab::BuildHuman(world, rig, options);
    zk::Json doc = zk::SceneSerializer::SaveNode(*human);
    const std::filesystem::path out =
        argc > 2 ? std::filesystem::path(argv[2]) : assets / "Prefabs/ZarvikHuman.json";
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    std::ofstream(out) << doc.dump(1) << "\n";
    std::cout << "wrote " << out.string() << "\n";
    return zk::Log::errorCount() > 0 ? 1 : 0;
}
