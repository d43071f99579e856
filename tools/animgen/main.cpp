// animgen <assets folder> [output folder]: writes the humanoid's clips and
// controller (Animations/Humanoid/*.json) from the rig of
// Characters/Human.glb, and the training dummy prefab
// (Prefabs/TrainingDummy.json) that plays them, and the onlookers: their
// figure (Meshes/CrowdFigure.glb), its run and cheer baked into
// vertex-animation textures (Textures/Crowd/*.png) and the materials that
// play them (Materials/Crowd/*.json).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/render/ImageFile.h"
#include "game/creatures/CreatureTypes.h"
#include "tools/animgen/ClipBuilders.h"
#include "tools/animgen/CrowdBake.h"
#include "tools/animgen/DummyPrefab.h"

namespace {

// Serialises a value through its FieldTraits into indented JSON with a closing newline. Clips and
// both controllers go through here, so the three kinds of file share one format.
template <class T>
std::string ToText(const T& value) {
    zk::Json out;
    zk::SaveContext ctx;
    zk::FieldTraits<T>::Save(value, out, ctx);
    return out.dump(1) + "\n";
}

// Six decimals keep the materials short and stable.
double R6(float v) {
    // The cast to double comes first because a float widened as it is would print its binary
    // error: 0.86f becomes 0.8600000143..., which scales to 860000.0143, rounds to 860000 and
    // prints as 0.86.
    return std::round(static_cast<double>(v) * 1e6) / 1e6;
}

// The onlookers' assets: figure, textures and one material per clip and
// shirt colour.
void WriteCrowd(const std::filesystem::path& out, const std::vector<humanprefab::RigBone>& rig,
                const std::map<std::string, zk::AnimationClip>& clips) {
    const animgen::CrowdFigure figure = animgen::BuildCrowdFigure(rig);
    const std::vector<uint8_t> glb = animgen::WriteCrowdFigureGlb(rig, figure);
    // Unlike `write` in main, this takes a name with its extension and opens the file in binary
    // mode, since newline translation on some platforms would corrupt a GLB or PNG. The temporary
    // stream closes at the end of its statement, before the message is printed.
    const auto writeBytes = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path file = out / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::cout << "wrote " << file.string() << "\n";
    };
    writeBytes(animgen::kCrowdMesh + std::string(".glb"), glb);
    // Only the name and the grounding flag are filled in here; row, frame count and length are
    // read back from the bake's own clips. Run is grounded at every frame, Cheer only at its
    // lowest, so that its hops survive. `at` throws if BuildHumanClips made no clip of that name.
    const animgen::VertexAnimationBake bake = animgen::BakeVertexAnimation(
        rig, figure,
        {{{"Animations/Humanoid/Run", true}, &clips.at("Animations/Humanoid/Run")},
         {{"Animations/Humanoid/Cheer", false}, &clips.at("Animations/Humanoid/Cheer")}},
        animgen::kCrowdFramesPerClip);
    const std::pair<const char*, const std::vector<zk::Color32>*> images[] = {
        {animgen::kCrowdPositionHigh, &bake.positionHigh},
        {animgen::kCrowdPositionLow, &bake.positionLow},
        {animgen::kCrowdNormals, &bake.normal}};
    // The encoding must stay lossless: a 16-bit coordinate of 4660 is split into high byte 18 and
    // low byte 52 (18 * 256 + 52), so an error of one in the high byte would move the vertex by
    // 256 steps.
    for (const auto& [name, pixels] : images)
        writeBytes(name + std::string(".png"), zk::EncodePng({bake.width, bake.height, *pixels}));
    // Shirt colours of the home and away stands.
    const std::pair<const char*, zk::Color> shirts[] = {
        {"Red", {0.86f, 0.22f, 0.18f, 1}},    {"Blue", {0.20f, 0.42f, 0.86f, 1}},
        {"Yellow", {0.95f, 0.80f, 0.22f, 1}}, {"Green", {0.24f, 0.68f, 0.34f, 1}},
        {"White", {0.92f, 0.92f, 0.90f, 1}},
    };
    // Indices 0 and 1 follow the order of the clip list passed to the bake above; reorder both
    // together, or the materials play the wrong clip.
    const std::pair<const char*, const animgen::BakedClip*> plays[] = {{"Run", &bake.clips[0]},
                                                                       {"Cheer", &bake.clips[1]}};
    for (const auto& [clipName, clip] : plays) {
        // Two clips times five shirts give ten materials. They share the same three textures and
        // differ only in the shirt colour and the clip's row, frame count and length.
        for (const auto& [shirtName, shirt] : shirts) {
            zk::Json m;
            m["shader"] = animgen::kCrowdShader;
            m["colors"] = {{"_ShirtColor", {R6(shirt.r), R6(shirt.g), R6(shirt.b), 1}}};
            m["textures"] = {{"_PositionHigh", animgen::kCrowdPositionHigh},
                             {"_PositionLow", animgen::kCrowdPositionLow},
                             {"_NormalTex", animgen::kCrowdNormals}};
            // The shader needs these to turn the quantised 0..1 positions back into metres: min +
            // size * value. Rounding to six decimals shifts a bound by at most half a micrometre.
            // The fourth component is padding.
            m["vectors"] = {
                {"_BoundsMin",
                 {R6(bake.boundsMin.x), R6(bake.boundsMin.y), R6(bake.boundsMin.z), 0}},
                {"_BoundsSize",
                 {R6(bake.boundsSize.x), R6(bake.boundsSize.y), R6(bake.boundsSize.z), 0}}};
            m["floats"] = {{"_ClipRow", clip->firstRow},
                           {"_ClipFrames", clip->frames},
                           {"_ClipLength", R6(clip->length)}};
            const std::filesystem::path file =
                out / (std::string("Materials/Crowd/") + clipName + "_" + shirtName + ".json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << m.dump(1) << "\n";
            std::cout << "wrote " << file.string() << "\n";
        }
    }
    // One onlooker; a stand's copies override the material (clip and shirt)
    // and the pace.
    zk::Json prefab;
    prefab["name"] = "Onlooker";
    // The default material has to be one of the names put together in the loop above, here clip
    // "Cheer" and shirt "White". The controller it names is written by main.
    prefab["components"] = zk::Json::array(
        {{{"type", "MeshFilter"}, {"mesh", animgen::kCrowdMesh}},
         {{"type", "MeshRenderer"},
          {"materials", {"Materials/Crowd/Cheer_White"}},
          {"castShadows", false}},
         {{"type", "Animator"}, {"controller", animgen::kCrowdControllerName}},
         {{"type", "MeshAnimator"},
          {"animationNames", {"Running", "Cheering"}},
          {"textures",
           {animgen::kCrowdPositionHigh, animgen::kCrowdPositionLow, animgen::kCrowdNormals}}}});
    const std::filesystem::path file = out / "Prefabs/Onlooker.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << prefab.dump(1) << "\n";
    std::cout << "wrote " << file.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: animgen <assets folder> [output folder]\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    // Without a second argument the results land in the assets folder itself, replacing files of
    // the same name. Inputs are read from `assets` in either case.
    const std::filesystem::path out = argc > 2 ? std::filesystem::path(argv[2]) : assets;
    zk::Assets::SetRoot(assets);
    zarvik::RegisterCreatureTypes();
    std::vector<humanprefab::RigBone> rig = humanprefab::LoadRig(assets / "Characters/Human.glb");
    animgen::DummyOptions options;
    // With the built-in rig `bodyMesh` stays empty, so BuildTrainingDummy adds no skinned body;
    // the skeleton, ragdoll and clips are still made.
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
    // WriteCrowd hands the bake pointers into this map, so it has to outlive that call. Being a
    // map, it also writes the clips in name order, the same on every run.
    const std::map<std::string, zk::AnimationClip> clips = animgen::BuildHumanClips(rig);
    for (const auto& [name, clip] : clips) write(name, ToText(clip));
    write(animgen::kControllerName, ToText(animgen::BuildHumanController()));
    write(animgen::kCrowdControllerName, ToText(animgen::BuildCrowdController()));
    WriteCrowd(out, rig, clips);
    // The unlit material the pose lines are drawn with, and the training
    // ground's dressing: the ribbon of the dummy's path, the digits of the
    // board, the voxel wall's blocks and the pick marker.
    write("Materials/PoseLine", "{\"shader\": \"Unlit/VertexColor\", \"color\": [1, 1, 1, 1]}\n");
    write("Materials/TrainingRibbon", "{\"shader\": \"Lit\", \"color\": [0.95, 0.82, 0.25, 1]}\n");
    write("Materials/TrainingDigit", "{\"shader\": \"Lit\", \"color\": [0.92, 0.92, 0.9, 1]}\n");
    write("Materials/TrainingVoxel", "{\"shader\": \"Lit\", \"color\": [0.72, 0.46, 0.30, 1]}\n");
    write("Materials/PickMarker", "{\"shader\": \"Unlit\", \"color\": [0.2, 1.0, 0.45, 1]}\n");
    // The dummy is created inside this world and `dummy` is a plain pointer to it, so the world
    // must live until SaveNode has run.
    zk::World world;
    zk::GameObject* dummy = animgen::BuildTrainingDummy(world, rig, options);
    write("Prefabs/TrainingDummy", zk::SceneSerializer::SaveNode(*dummy).dump(1) + "\n");
    // Logged errors do not stop the run: a body mesh naming a bone the rig lacks still leaves a
    // prefab on disk, and only the exit code tells a calling script.
    return zk::Log::errorCount() > 0 ? 1 : 0;
}
