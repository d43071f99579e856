/*
 * Hides the parts of a skinned mesh that a cut has taken from one body piece, by editing bone
 * weights on a private copy of the mesh. Start makes the copy and reads its weights. Cut picks the
 * bones to drop from the cut number and the name of its own game object, edits the weight array
 * through SetWeight and Refill, then writes the array back. The array is kept between cuts, so
 * their effects add up.
 */
#include "game/human/ZarvikHumanRenderer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace zarvik {

void ZarvikHumanRenderer::Start() {
    renderer = gameObject().GetComponentInChildren<zk::SkinnedMeshRenderer>(true);
    if (!renderer || !renderer->sharedMesh()) return;
    bones = renderer->bones();
    // Cut rewrites weights, so the mesh is cloned first; otherwise the edit would reach other
    // renderers that draw the same shared mesh.
    mesh_ = renderer->sharedMesh()->Clone();
    renderer->SetSharedMesh(mesh_);
    boneWeights_ = mesh_->boneWeights();
    const zk::Bounds b = renderer->bounds();
    renderer->SetLocalBounds(zk::Bounds(b.center, b.size() * 10.0f));
}

// Unlike Start, this makes no copy of the mesh, so Cut still returns early until Start has run.
void ZarvikHumanRenderer::SetComponent() {
    renderer = gameObject().GetComponentInChildren<zk::SkinnedMeshRenderer>(true);
    if (!renderer) return;
    renderer->SetLocalBounds(zk::Bounds({0, 0, 0}, {10, 10, 10}));
    bones = renderer->bones();
}

void ZarvikHumanRenderer::SetWeight(std::string_view boneName, float value) {
    for (auto& w : boneWeights_)
        for (int k = 0; k < 4; ++k) {
            // A bone can sit in any of a vertex's four slots, so all four are tried. The remaining
            // weights are not rescaled: 0.7 and 0.3 with the second zeroed leave a sum of 0.7.
            const int i = w.index(k);
            if (i >= 0 && i < static_cast<int>(bones.size()) && bones[static_cast<size_t>(i)] &&
                bones[static_cast<size_t>(i)]->gameObject().name() == boneName)
                w.weight(k) = value;
        }
}

void ZarvikHumanRenderer::Refill(std::string_view boneName) {
    int index = -1;
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i] && bones[i]->gameObject().name() == boneName) {
            index = static_cast<int>(i);
            break;
        }
    // Slots 0 and 1 alone decide: a vertex with 0 and 0 there is tied to the named bone with
    // weight 1, while one with 0.2 and 0 is left as it is.
    for (auto& w : boneWeights_)
        if (w.weight0 + w.weight1 == 0) {
            w.boneIndex0 = index;
            w.weight0 = 1;
        }
}

void ZarvikHumanRenderer::Cut(int cutBone) {
    if (!mesh_) return;
    const std::string& piece = gameObject().name();
    auto zero = [&](const char* bone) { SetWeight(std::string("mixamorig1:") + bone, 0); };
    auto refill = [&](const char* bone) { Refill(std::string("mixamorig1:") + bone); };
    switch (cutBone) {
        case 10:
            if (piece == "Head") zero("Neck"), zero("Spine2");
            // The comma operator runs these calls from left to right, and refill has to come last:
            // it catches the vertices that the two zero calls have just emptied and ties them to
            // the neck.
            if (piece == "Spine2") zero("Neck"), zero("Head"), refill("Neck");
            break;
        case 13:
            if (piece == "LeftUpperArm") zero("Spine1"), zero("Spine2"), zero("LeftShoulder");
            if (piece == "Spine2") zero("LeftArm");
            break;
        case 14:
            if (piece == "RightUpperArm") zero("Spine1"), zero("Spine2"), zero("RightShoulder");
            if (piece == "Spine2") zero("RightArm");
            break;
        case 15:
            // A cut is told to both sides of the joint, and each drops the other's bone. For 15
            // the lower arm loses LeftArm and the upper arm loses LeftForeArm; a piece with
            // another name changes nothing.
            if (piece == "LeftLowerArm") zero("LeftArm");
            if (piece == "LeftUpperArm") zero("LeftForeArm");
            break;
        case 16:
            if (piece == "RightLowerArm") zero("RightArm");
            if (piece == "RightUpperArm") zero("RightForeArm");
            break;
        case 1:
            if (piece == "Hips") zero("LeftUpLeg"), refill("Hips");
            if (piece == "LeftUpperLeg") zero("Hips"), zero("RightUpLeg");
            if (piece == "RightUpperLeg" || piece == "Spine1") zero("LeftUpLeg");
            break;
        case 2:
            if (piece == "Hips") zero("RightUpLeg"), refill("Hips");
            if (piece == "RightUpperLeg") zero("Hips"), zero("LeftUpLeg");
            if (piece == "LeftUpperLeg" || piece == "Spine1") zero("RightUpLeg");
            break;
        case 3:
            if (piece == "LeftLowerLeg") zero("LeftUpLeg");
            if (piece == "LeftUpperLeg") zero("LeftLeg");
            break;
        case 4:
            if (piece == "RightLowerLeg") zero("RightUpLeg");
            if (piece == "RightUpperLeg") zero("RightLeg");
            break;
        case 7:
            if (piece == "Hips") zero("Spine"), zero("Spine1");
            if (piece == "Spine1") zero("Hips");
            if (piece == "Spine2") zero("Hips");
            break;
        default:
            break;
    }
    mesh_->SetBoneWeights(boneWeights_);
}

ZK_COMPONENT_IMPL(ZarvikHumanRenderer)

}  // namespace zarvik
