// animgen <assets folder> [output folder]: writes the humanoid's clips and
// controller (Animations/Humanoid/*.json) from the rig of
// Characters/Human.glb, and the training dummy prefab
// (Prefabs/TrainingDummy.json) that plays them.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "game/creatures/CreatureTypes.h"
#include "tools/animgen/ClipBuilders.h"
#include "tools/animgen/DummyPrefab.h"

namespace {

template <class T>
std::string ToText(const T& value) {
    zk::Json out;
    zk::SaveContext ctx;
    zk::FieldTraits<T>::Save(value, out, ctx);
    return out.dump(1) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: animgen <assets folder> [output folder]\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path out = argc > 2 ? std::filesystem::path(argv[2]) : assets;
    zk::Assets::SetRoot(assets);
    zarvik::RegisterCreatureTypes();
    std::vector<humanprefab::RigBone> rig = humanprefab::LoadRig(assets / "Characters/Human.glb");
    animgen::DummyOptions options;
    if (rig.empty()) {
        std::cerr << "animgen: no rig in Characters/Human.glb, using the built-in rig\n";
        rig = humanprefab::DefaultRig();
    } else {
        options.bodyMesh = "Characters/Human";
    }
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::filesystem::path file = out / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        std::cout << "wrote " << file.string() << "\n";
    };
    for (const auto& [name, clip] : animgen::BuildHumanClips(rig)) write(name, ToText(clip));
    write(animgen::kControllerName, ToText(animgen::BuildHumanController()));
    // The unlit material the pose lines are drawn with, and the training
    // ground's dressing: the ribbon of the dummy's path, the digits of the
    // board, the voxel wall's blocks and the pick marker.
    write("Materials/PoseLine", "{\"shader\": \"Unlit/VertexColor\", \"color\": [1, 1, 1, 1]}\n");
    write("Materials/TrainingRibbon", "{\"shader\": \"Lit\", \"color\": [0.95, 0.82, 0.25, 1]}\n");
    write("Materials/TrainingDigit", "{\"shader\": \"Lit\", \"color\": [0.92, 0.92, 0.9, 1]}\n");
    write("Materials/TrainingVoxel", "{\"shader\": \"Lit\", \"color\": [0.72, 0.46, 0.30, 1]}\n");
    write("Materials/PickMarker", "{\"shader\": \"Unlit\", \"color\": [0.2, 1.0, 0.45, 1]}\n");
    zk::World world;
    zk::GameObject* dummy = animgen::BuildTrainingDummy(world, rig, options);
    write("Prefabs/TrainingDummy", zk::SceneSerializer::SaveNode(*dummy).dump(1) + "\n");
    return zk::Log::errorCount() > 0 ? 1 : 0;
}
