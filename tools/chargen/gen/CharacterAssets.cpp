/*
 * Assembles the meshes, rigs and tables of the generators into the bytes of the character files.
 * The skinned characters go through WriteSkinned, which turns world-space bones into a node
 * hierarchy and binds the body to it; sword and eye are plain nodes without a skin.
 * GenerateCharacterAssets calls the builders and pairs their results with file names. Nothing here
 * touches the disk: the caller receives the bytes.
 */
#include "tools/chargen/gen/CharacterAssets.h"

#include <nlohmann/json.hpp>

#include "tools/chargen/gen/ApeBody.h"
#include "tools/chargen/gen/ApeRig.h"
#include "tools/chargen/gen/BodyRegions.h"
#include "tools/chargen/gen/DinosaurRig.h"
#include "tools/chargen/gen/GlbBuilder.h"
#include "tools/chargen/gen/GorillaRigTable.h"
#include "tools/chargen/gen/HorseBody.h"
#include "tools/chargen/gen/HorseRig.h"
#include "tools/chargen/gen/HorseRigTable.h"
#include "tools/chargen/gen/HumanBody.h"
#include "tools/chargen/gen/HumanRig.h"
#include "tools/chargen/gen/HumanRigTable.h"
#include "tools/chargen/gen/PropMeshes.h"

namespace chargen {

using zk::Quaternion;
using zk::Vector3;

namespace {

// A skinned character: the mesh of `parts` (mesh, material) under the root,
// the joints below it; the first bone is the skin's skeleton root.
std::vector<uint8_t> WriteSkinned(GlbBuilder& glb, const std::string& name,
                                  const std::vector<RigBone>& rig,
                                  const std::vector<std::pair<const MeshData*, int>>& parts) {
    const int root = glb.AddNode(name, -1);
    const int mesh = glb.AddMesh("Body", parts);
    const int bodyNode = glb.AddNode("Body", root, {}, {}, mesh);
    // Holds the node of bone i at index i. The vertices' joint numbers are rig indices, so this
    // order must match the rig.
    std::vector<int> joints;
    for (const RigBone& bone : rig) {
        Vector3 position = bone.position;
        Quaternion rotation = bone.rotation;
        int parentNode = root;
        if (bone.parent >= 0) {
            // Rig bones are in world space but nodes are relative to their parent, so the parent's
            // position and rotation are taken out. The parent's node must already exist, which is
            // why a rig has to list parents first.
            const RigBone& parent = rig[bone.parent];
            const Quaternion inv = Quaternion::Inverse(parent.rotation);
            position = inv * (bone.position - parent.position);
            rotation = inv * bone.rotation;
            parentNode = joints[bone.parent];
        }
        joints.push_back(glb.AddNode(bone.name, parentNode, position, rotation));
    }
    // The skin can be attached only now, as it needs the nodes of the joints, which were added
    // after the body node. The rig must have at least one bone.
    glb.SetNodeSkin(bodyNode, glb.AddSkin(name, joints, joints[0]));
    return glb.Write();
}

// A character with wound caps: skin and caps, each with its own material.
std::vector<uint8_t> BuildSkinnedGlb(const std::string& name, const std::vector<RigBone>& rig,
                                     const BodyMeshes& body, const zk::Color& skinColor,
                                     float roughness) {
    GlbBuilder glb;
    // The engine swaps in the game's materials; these are what other viewers show.
    const int material = glb.AddMaterial("Body", skinColor, 0.0f, roughness);
    const int wound = glb.AddMaterial("Wound", {0.55f, 0.06f, 0.07f, 1.0f}, 0.0f, 0.5f);
    // The order of the parts sets the material slots: skin is slot 0 and wounds slot 1, as
    // BodyMeshes describes them.
    return WriteSkinned(glb, name, rig, {{&body.skin, material}, {&body.wounds, wound}});
}

template <size_t N>
std::string RegionTableJson(const std::array<BodyRegion, N>& regions) {
    // The ordered form keeps "name" before "color" as written here, where the plain json type
    // would sort the keys. Starting from an explicit array makes an empty table come out as [] and
    // not null.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const BodyRegion& region : regions) {
        items.push_back(
            {{"name", region.name},
             {"color", {region.color.r, region.color.g, region.color.b, region.color.a}}});
    }
    nlohmann::ordered_json doc;
    doc["vertexGroupItems"] = items;
    return doc.dump(2) + "\n";
}

}  // namespace

std::vector<uint8_t> BuildHumanGlb() {
    return BuildSkinnedGlb("Human", BuildHumanRig(), BuildHumanBody(), {0.80f, 0.66f, 0.52f, 1.0f},
                           0.8f);
}

std::vector<uint8_t> BuildDinosaurGlb() {
    // Has its own material list instead of BuildSkinnedGlb because the eyes add two more parts, in
    // slots 2 and 3 after skin and wounds.
    const DinosaurMeshes m = BuildDinosaurBody();
    GlbBuilder glb;
    const int skin = glb.AddMaterial("Dinosaur", {0.36f, 0.55f, 0.25f, 1.0f}, 0.0f, 0.8f);
    const int wound = glb.AddMaterial("Wound", {0.55f, 0.06f, 0.07f, 1.0f}, 0.0f, 0.5f);
    const int white = glb.AddMaterial("EyeWhite", {0.97f, 0.97f, 0.95f, 1.0f}, 0.0f, 0.3f);
    const int black = glb.AddMaterial("EyePupil", {0.03f, 0.03f, 0.04f, 1.0f}, 0.0f, 0.2f);
    return WriteSkinned(
        glb, "Dinosaur", BuildDinosaurRig(),
        {{&m.body.skin, skin}, {&m.body.wounds, wound}, {&m.eyeWhites, white}, {&m.pupils, black}});
}

std::vector<uint8_t> BuildHorseGlb() {
    GlbBuilder glb;
    // The coat's colours are its vertex colours (the region codes).
    const int material = glb.AddMaterial("Coat", {1, 1, 1, 1}, 0.0f, 0.85f);
    const MeshData body = BuildHorseBody();
    return WriteSkinned(glb, "Horse", BuildHorseRig(), {{&body, material}});
}

// The body is in the stance of BuildApeRig, so that rig must be the bind pose;
// BuildApeModellingRig, with its straightened limbs, would not fit the mesh.
std::vector<uint8_t> BuildGorillaGlb() {
    return BuildSkinnedGlb("Gorilla", BuildApeRig(), BuildApeBody(), {0.14f, 0.13f, 0.13f, 1.0f},
                           0.9f);
}

std::vector<uint8_t> BuildSwordGlb() {
    const SwordMeshes sword = BuildSword();
    GlbBuilder glb;
    const int blade = glb.AddMaterial("Blade", {0.80f, 0.82f, 0.86f, 1.0f}, 0.9f, 0.25f);
    const int hilt = glb.AddMaterial("Hilt", {0.36f, 0.22f, 0.12f, 1.0f}, 0.1f, 0.7f);
    // One mesh with two parts, so the order here decides that the blade is submesh 0 and the hilt
    // submesh 1.
    const int mesh = glb.AddMesh("Sword", {{&sword.blade, blade}, {&sword.hilt, hilt}});
    glb.AddNode("Sword", -1, {}, {}, mesh);
    return glb.Write();
}

std::vector<uint8_t> BuildEyeGlb() {
    const EyeMeshes eye = BuildEye();
    GlbBuilder glb;
    const int white = glb.AddMaterial("EyeWhite", {0.97f, 0.97f, 0.95f, 1.0f}, 0.0f, 0.3f);
    const int black = glb.AddMaterial("EyePupil", {0.03f, 0.03f, 0.04f, 1.0f}, 0.0f, 0.2f);
    const int lid = glb.AddMaterial("Eyelid", {0.80f, 0.66f, 0.52f, 1.0f}, 0.0f, 0.8f);
    // The parts rest at -90 degrees about x from the root: shut lids, the
    // eyeball looking straight out of the face.
    const Quaternion rest = Quaternion::Euler(-90, 0, 0);
    const int root = glb.AddNode("ZarvikEye", -1);
    const int ball =
        glb.AddNode("Eyeball", root, {}, rest, glb.AddMesh("Eyeball", {{&eye.eyeball, white}}));
    // As a child of the eyeball the pupil follows its turns and inherits the rest rotation. That
    // rotation takes the ball's local -Y to the root's +Z, so (0, -d, 0) ends up at a distance d
    // in front of the eye's centre.
    glb.AddNode("Pupil", ball, {0, -eye.pupilDistance, 0}, {},
                glb.AddMesh("Pupil", {{&eye.pupil, black}}));
    // The lids hang from the root and not from the ball, so that they can open without turning the
    // eye and the eye can turn without moving them.
    glb.AddNode("EyelidUp", root, {}, rest, glb.AddMesh("EyelidUp", {{&eye.upperLid, lid}}));
    glb.AddNode("EyelidDown", root, {}, rest, glb.AddMesh("EyelidDown", {{&eye.lowerLid, lid}}));
    return glb.Write();
}

// Writes one part as a single unrotated node, leaving the rest rotation to whoever places it. The
// mesh's own name serves for both node and mesh.
static std::vector<uint8_t> BuildEyePartGlb(const MeshData& part, const std::string& materialName,
                                            const zk::Color& color, float roughness) {
    GlbBuilder glb;
    const int material = glb.AddMaterial(materialName, color, 0.0f, roughness);
    glb.AddNode(part.name, -1, {}, {}, glb.AddMesh(part.name, {{&part, material}}));
    return glb.Write();
}

std::string BuildRegionTableJson() {
    return RegionTableJson(kBodyRegions);
}

std::vector<GeneratedFile> GenerateCharacterAssets() {
    // Copies the characters one to one, without a terminating zero.
    const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    // The part files repeat the colours and roughness of BuildEyeGlb, so a change to the eye's
    // look has to be made in both places. The lids share the human skin colour to match the face.
    const EyeMeshes eye = BuildEye();
    const zk::Color skin{0.80f, 0.66f, 0.52f, 1.0f};
    return {
        {"Human.glb", BuildHumanGlb()},
        {"HumanRegions.json", text(BuildRegionTableJson())},
        {"HumanRig.json", text(BuildHumanRigTable().ToJson())},
        {"Sword.glb", BuildSwordGlb()},
        {"Eye.glb", BuildEyeGlb()},
        {"Eyeball.glb", BuildEyePartGlb(eye.eyeball, "EyeWhite", {0.97f, 0.97f, 0.95f, 1}, 0.3f)},
        {"EyePupil.glb", BuildEyePartGlb(eye.pupil, "EyePupil", {0.03f, 0.03f, 0.04f, 1}, 0.2f)},
        {"EyelidUp.glb", BuildEyePartGlb(eye.upperLid, "Eyelid", skin, 0.8f)},
        {"EyelidDown.glb", BuildEyePartGlb(eye.lowerLid, "Eyelid", skin, 0.8f)},
        {"Gorilla.glb", BuildGorillaGlb()},
        {"GorillaRig.json", text(BuildGorillaRigTable().ToJson())},
        {"Dinosaur.glb", BuildDinosaurGlb()},
        {"DinosaurRig.json", text(BuildDinosaurRigTable().ToJson())},
        {"Horse.glb", BuildHorseGlb()},
        {"HorseRig.json", text(BuildHorseRigTable().ToJson())},
    };
}

}  // namespace chargen
