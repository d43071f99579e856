// creatureprefab <assets folder> [output folder]: builds the creature
// prefabs from the generator's rigs and rig tables (the same code that
// writes Characters/<Kind>.glb and <Kind>Rig.json) and writes
// Prefabs/Zarvik<Kind>.json and the creature's skin material into the assets
// folder or the given one.
#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "game/creatures/CreatureTypes.h"
#include "game/creatures/ZarvikDinosaur.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "tools/chargen/gen/DinosaurRig.h"
#include "tools/chargen/prefab/CreaturePrefab.h"

namespace {

zk::AnimationCurve Curve(std::initializer_list<zk::Keyframe> keys) {
    zk::AnimationCurve c;
    for (const zk::Keyframe& k : keys) c.AddKey(k);
    return c;
}

zk::Keyframe Key(float t, float v, float in, float out) {
    zk::Keyframe k(t, v);
    k.inTangent = in;
    k.outTangent = out;
    return k;
}

// The dinosaur. A foot lands at phase 0.25 (the step's camera shake) and
// pushes back along the ground until phase 1, then swings forward, lifted,
// over the first quarter. Standing (phases 0 and 0.5) both feet are down,
// one 0.4 m ahead of the hips and one 0.4 m behind.
zk::GameObject* BuildDinosaur(zk::World& world) {
    const zarvik::RigTable table = chargen::BuildDinosaurRigTable();
    chargen::CreatureOptions options;
    options.mesh = "Characters/Dinosaur";
    options.materials = {"Materials/Dinosaur", "Materials/Wound", "Materials/EyeWhite",
                         "Materials/EyePupil"};
    chargen::CreatureParts parts = chargen::BuildCreature(
        world, "ZarvikDinosaur", chargen::BuildDinosaurRig(), table, options);
    auto* unit = parts.root->AddComponent<zarvik::ZarvikDinosaur>();
    unit->rig.name = zarvik::ZarvikDinosaur::kDefaultRig;
    unit->weight = parts.weight;
    unit->moveRoot = &parts.moveRoot->transform();
    if (parts.legs.size() == 2) {
        unit->leftLegIk = parts.legs[0];
        unit->rightLegIk = parts.legs[1];
    }
    unit->footY = Curve(
        {Key(0, 0, 0, 4.5f), Key(0.125f, 0.35f, 0, 0), Key(0.25f, 0, -4.5f, 0), Key(1, 0, 0, 0)});
    unit->footZ = Curve(
        {Key(0, 0.3f, -0.8f, 1.6f), Key(0.25f, 0.9f, 1.6f, -0.5f), Key(1, 0.3f, -0.8f, 1.6f)});
    // A step thumps the camera by a few centimetres, not the metre a unit
    // impulse would.
    auto* impulse = parts.root->AddComponent<zk::ImpulseSource>();
    impulse->amplitudeGain = 0.08f;
    impulse->duration = 0.3f;
    return parts.root;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: creatureprefab <assets folder> [output folder]\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    zk::Assets::SetRoot(assets);
    zarvik::RegisterCreatureTypes();
    const std::filesystem::path out = argc > 2 ? std::filesystem::path(argv[2]) : assets;
    std::filesystem::create_directories(out / "Prefabs");
    std::filesystem::create_directories(out / "Materials");
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::filesystem::path file = out / name;
        std::ofstream(file) << text;
        std::cout << "wrote " << file.string() << "\n";
    };
    zk::World world;
    write("Materials/Dinosaur.json",
          nlohmann::json({{"shader", "Lit"}, {"color", {0.36, 0.55, 0.25, 1}}}).dump() + "\n");
    write("Prefabs/ZarvikDinosaur.json",
          zk::SceneSerializer::SaveNode(*BuildDinosaur(world)).dump(1) + "\n");
    return zk::Log::errorCount() > 0 ? 1 : 0;
}
