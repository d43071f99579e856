// horseprefab <assets folder> [output folder]: writes Prefabs/ZarvikHorse.json
// from Characters/Horse.glb and Characters/HorseRig.json, with the swordsman
// prefab (Prefabs/ZarvikHuman) in the saddle as its rider.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "game/creatures/CreatureTypes.h"
#include "game/tools/RigTable.h"
#include "tools/horseprefab/HorsePrefab.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: horseprefab <assets folder> [output folder]\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    zk::Assets::SetRoot(assets);
    zarvik::RegisterCreatureTypes();
    const std::vector<humanprefab::RigBone> rig =
        humanprefab::LoadRig(assets / "Characters/Horse.glb");
    std::ifstream tableFile(assets / "Characters/HorseRig.json");
    const std::string text((std::istreambuf_iterator<char>(tableFile)),
                           std::istreambuf_iterator<char>());
    zarvik::RigTable table;
    if (rig.empty() || !zarvik::RigTable::FromJson(text, "Characters/HorseRig", table)) {
        std::cerr << "horseprefab: Characters/Horse.glb or HorseRig.json is missing or broken\n";
        return 1;
    }
    zk::World world;
    zk::GameObject* horse = horseprefab::BuildHorse(world, rig, table, {});
    zk::Json node = zk::SceneSerializer::SaveNode(*horse);
    // The rider is the swordsman prefab itself, placed on the saddle and
    // named by path, so it follows that prefab as it changes.
    const zk::Vector3 seat = horseprefab::RiderSeat();
    node["children"].push_back({{"prefab", "Prefabs/ZarvikHuman"},
                                {"name", "Rider"},
                                {"position", {seat.x, seat.y, seat.z}}});
    for (auto& c : node["components"])
        if (c.value("type", "") == "ZarvikHorse") c["human"] = "Rider";
    const std::filesystem::path out = argc > 2 ? std::filesystem::path(argv[2]) : assets;
    std::filesystem::create_directories(out / "Prefabs");
    const std::filesystem::path file = out / "Prefabs/ZarvikHorse.json";
    std::ofstream(file) << node.dump(1) << "\n";
    std::cout << "wrote " << file.string() << "\n";
    return zk::Log::errorCount() > 0 ? 1 : 0;
}
