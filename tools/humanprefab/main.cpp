// humanprefab <assets folder> [output folder]: writes Prefabs/ZarvikHuman.json
// and Prefabs/ZarvikGorilla.json (from the ape rig of Characters/Gorilla.glb)
// from the rig of Characters/Human.glb (or from the built-in rig when that
// file is missing), the blood effect prefabs and their textures, into the
// assets folder or the given one.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderModule.h"
#include "game/creatures/CreatureTypes.h"
#include "game/effects/EffectTypes.h"
#include "game/human/HumanTypes.h"
#include "game/human/RagdollDriveTypes.h"
#include "game/tools/ToolTypes.h"
#include "tools/humanprefab/BloodBuilders.h"
#include "tools/humanprefab/GorillaPrefab.h"
#include "tools/humanprefab/PrefabBuilders.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: humanprefab <assets folder> [output folder]\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    zk::Assets::SetRoot(assets);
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
    const std::filesystem::path out = argc > 2 ? std::filesystem::path(argv[2]) : assets;
    std::filesystem::create_directories(out / "Prefabs");
    const auto write = [&](const std::string& name, zk::GameObject& node) {
        const std::filesystem::path file = out / (name + ".json");
        std::ofstream(file) << zk::SceneSerializer::SaveNode(node).dump(1) << "\n";
        std::cout << "wrote " << file.string() << "\n";
    };
    // Textures first: the blood material finds its texture among them.
    for (const auto& [name, image] : humanprefab::BuildBloodTextures()) {
        const std::filesystem::path file = out / (name + ".png");
        if (zk::WritePng(file.string(), image)) std::cout << "wrote " << file.string() << "\n";
    }
    write("Prefabs/ZarvikHuman", *humanprefab::BuildHuman(world, rig, options));
    const std::vector<humanprefab::RigBone> ape =
        humanprefab::LoadRig(assets / "Characters/Gorilla.glb");
    if (zk::GameObject* gorilla =
            humanprefab::BuildGorilla(world, ape, assets / "Characters/GorillaRig.json"))
        write("Prefabs/ZarvikGorilla", *gorilla);
    for (zk::GameObject* blood : humanprefab::BuildBloodEffects(world))
        write("Prefabs/" + blood->name(), *blood);
    return zk::Log::errorCount() > 0 ? 1 : 0;
}
