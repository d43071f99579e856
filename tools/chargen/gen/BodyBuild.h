#pragma once
// Pieces every generated creature body is made of: skin weights that blend
// along a chain of bones, tubes painted with region colours and capped at
// their cut lines, and the re-posing of a mesh modelled with straight limbs
// into its rig's bind pose by its own weights.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/math/Color32.h"
#include "tools/chargen/gen/HumanRig.h"
#include "tools/chargen/gen/MeshData.h"
#include "tools/chargen/gen/Sweep.h"

namespace chargen {

/// The skin (material slot 0) and the wound caps (slot 1): shallow dishes
/// at the cut lines, hidden inside the body until a cut pulls the two sides
/// apart. Both are skinned and painted alike, so every cut takes its side's
/// cap with it.
struct BodyMeshes {
    MeshData skin, wounds;
};

struct Zone {
    float start, end;  ///< blend interval between two neighbouring bones
};

/// Weights along a chain of bones ordered by t: bones[i] and bones[i + 1]
/// blend over zones[i]; elsewhere one bone has it all.
BoneWeights Chain(float t, std::initializer_list<int> bones, std::initializer_list<Zone> zones);

/// Scales a weight set to 'share' and adds it to 'into'.
void Mix(BoneWeights& into, const BoneWeights& part, float share);

/// The skin of 'spec', and into 'wounds' a pair of caps at each cut line in
/// 'cuts' (distances along the tube that are also seams): the flesh each side
/// shows once the cut has opened.
void AddTube(BodyMeshes& body, const TubeDesc& spec, int segments,
             const std::function<zk::Color32(float)>& region, const WeightFunction& weights,
             const std::vector<float>& cuts = {});

/// Moves the mesh from the skeleton pose 'from' to 'to' by linear blend
/// skinning with its own weights.
void RePose(MeshData& mesh, const std::vector<RigBone>& from, const std::vector<RigBone>& to);

}  // namespace chargen
