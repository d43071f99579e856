#pragma once
// The character asset files (names inside assets/Characters):
//   Human.glb          rig and skinned body (one skinned mesh, 20 joints)
//   HumanRegions.json  the body's region colours by name
//   HumanRig.json      the rig table: bones by role, regions, cuts, posture
//   Gorilla.glb        rig and skinned body of the knuckle-walking ape (15 joints)
//   GorillaRig.json    its rig table: bones by role, regions (named after the
//                      joints whose cut takes them), cuts, bodies
//   Horse.glb          the horse's rig and skinned body (21 joints); HorseRig.json its rig table
//   Dinosaur.glb       the dinosaur's rig and skinned body (skin, wounds, eyes)
//   DinosaurRig.json   its rig table, with bodies, legs and eyes for the prefab
//   Sword.glb          one mesh, submesh 0 the blade, 1 the hilt
//   Eye.glb            the assembled eye (root, eyeball with its pupil, two lids)
//   Eyeball.glb, EyePupil.glb, EyelidUp.glb, EyelidDown.glb
//                      the eye's parts one per file, for loaders that take the
//                      first mesh of a file; place each at the eye root with
//                      local rotation Euler(-90, 0, 0), the pupil under the
//                      eyeball at local (0, -pupil distance, 0) as in Eye.glb.
// Generation is pure and deterministic: the same program always produces the
// same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace chargen {

struct GeneratedFile {
    std::string name;  ///< file name inside assets/Characters
    std::vector<uint8_t> bytes;
};

std::vector<GeneratedFile> GenerateCharacterAssets();

std::vector<uint8_t> BuildHumanGlb();
std::vector<uint8_t> BuildGorillaGlb();
/// Horse.glb: the horse's rig and its skinned, region-coloured body.
std::vector<uint8_t> BuildHorseGlb();
std::vector<uint8_t> BuildDinosaurGlb();
std::vector<uint8_t> BuildSwordGlb();
std::vector<uint8_t> BuildEyeGlb();
/// {"vertexGroupItems": [{"name", "color": [r, g, b, a]}...]}, the form the
/// body-split component reads for named regions.
std::string BuildRegionTableJson();

}  // namespace chargen
