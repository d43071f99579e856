#pragma once
// The humanoid rig the prefabs are built on: bone names, parents and rest
// poses, read from a glTF file's skin (mirrored into this engine's +x-right
// space, as the mesh loader does) or, without one, a built-in rig with the
// same bone names and proportions.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace humanprefab {

struct RigBone {
    std::string name;
    int parent = -1;  // index into the list, -1 for the skeleton root
    zk::Vector3 localPosition;
    zk::Quaternion localRotation;
};

/// The skin's joints and their ancestors below the scene root; empty when
/// the file cannot be read or has no skin.
std::vector<RigBone> LoadRig(const std::filesystem::path& glb);
/// A stylised 1.7 m figure facing +z, bones' local y along the bone.
std::vector<RigBone> DefaultRig();
/// Builds the bone objects under `parent`; returns them in list order.
std::vector<zk::GameObject*> BuildRig(const std::vector<RigBone>& rig, zk::GameObject& parent,
                                      const std::string& suffix = "");

}  // namespace humanprefab
