/*
 * Turns a parsed glTF model into GameObjects under a single root. Every node first becomes an
 * object with a mirrored local pose, then meshes, materials and bone links are added, and last the
 * children are moved into their parents. That order matters: bone links may point at any node, and
 * adoption empties the owning pointers indexed by node. LoadGlbHierarchy does the same starting
 * from a file and returns null when it cannot be read.
 */
#include <tiny_gltf.h>

#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GltfImport.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace zk {

namespace {

// A local pose mirrored across x: translation x flips, and a rotation keeps
// its x axis component while y and z flip.
void ApplyPose(const tinygltf::Node& n, Transform& t) {
    Vector3 pos, scale = Vector3::one();
    Quaternion rot;
    // glTF gives a node either a matrix or separate translation, rotation and scale. The matrix is
    // stored by columns, so its 16 values copy straight across.
    if (n.matrix.size() == 16) {
        Matrix4x4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        pos = m.GetPosition();
        Vector3 cx = m.GetColumn(0).xyz(), cy = m.GetColumn(1).xyz(), cz = m.GetColumn(2).xyz();
        // The column lengths are the scale, so a first column of (0, 2, 0) gives scale.x = 2.
        // Dividing the lengths out leaves the axes from which the rotation is rebuilt.
        scale = {cx.magnitude(), cy.magnitude(), cz.magnitude()};
        rot = Quaternion::LookRotation(cz.normalized(), cy.normalized());
    } else {
        // The file may omit any of the three, and an omitted one keeps the default set above.
        if (n.translation.size() == 3)
            pos = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                   static_cast<float>(n.translation[2])};
        if (n.rotation.size() == 4)
            rot = {static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                   static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])};
        if (n.scale.size() == 3)
            scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                     static_cast<float>(n.scale[2])};
    }
    t.SetLocalPosition({-pos.x, pos.y, pos.z});
    // Position (1, 2, 3) becomes (-1, 2, 3), and a quarter turn about y, (0, 0.707, 0, 0.707),
    // becomes (0, -0.707, 0, 0.707). Normalising absorbs rounding in the file and in the
    // conversion to float.
    t.SetLocalRotation(Quaternion(rot.x, -rot.y, -rot.z, rot.w).normalized());
    t.SetLocalScale(scale);
}

std::shared_ptr<Material> GltfMaterial(const tinygltf::Model& model, int index, bool vertexColors,
                                       const std::string& name) {
    auto m = std::make_shared<Material>(Shader::Find(vertexColors ? "Lit/VertexColor" : "Lit"));
    m->name = name + "#material" + std::to_string(index);
    // A primitive without a material has index -1. It keeps the shader's own colour and the
    // numbered name set above.
    if (index >= 0 && index < static_cast<int>(model.materials.size())) {
        const auto& f =
            model.materials[static_cast<size_t>(index)].pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            m->SetColor(Color(static_cast<float>(f[0]), static_cast<float>(f[1]),
                              static_cast<float>(f[2]), static_cast<float>(f[3])));
        m->name = name + "#" + model.materials[static_cast<size_t>(index)].name;
    }
    return m;
}

}  // namespace

std::unique_ptr<GameObject> LoadGlbHierarchy(const std::filesystem::path& file,
                                             const std::string& name) {
    tinygltf::Model model;
    if (!ReadGlb(file, name, model)) return nullptr;
    return GltfHierarchy(model, name, file.string());
}

std::unique_ptr<GameObject> GltfHierarchy(const tinygltf::Model& model, const std::string& name,
                                          const std::string& source) {
    const size_t count = model.nodes.size();
    std::vector<std::unique_ptr<GameObject>> objects(count);
    // Plain pointers by node index, for the bone links. Adoption later moves only the owning
    // pointers, so the objects stay at the same addresses and the links hold.
    std::vector<GameObject*> raw(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        const tinygltf::Node& n = model.nodes[i];
        objects[i] =
            std::make_unique<GameObject>(n.name.empty() ? "Node" + std::to_string(i) : n.name);
        raw[i] = objects[i].get();
        ApplyPose(n, objects[i]->transform());
    }

    // Meshes first (they need every object to exist for the bone lists).
    std::map<std::pair<int, bool>, std::shared_ptr<Material>> materials;
    for (size_t i = 0; i < count; ++i) {
        const tinygltf::Node& n = model.nodes[i];
        if (n.mesh < 0) continue;
        std::string meshName = name + "#" + (n.name.empty() ? std::to_string(n.mesh) : n.name);
        auto mesh = GltfMesh(model, n.mesh, n.skin, meshName, source);
        // A node whose mesh cannot be built stays in the tree as a plain object, so its children
        // keep their place.
        if (!mesh) continue;
        std::vector<std::shared_ptr<Material>> slots;
        bool vc = !mesh->colors32().empty();
        for (const auto& prim : model.meshes[static_cast<size_t>(n.mesh)].primitives) {
            // Primitives with the same material index share one Material. Vertex colours are part
            // of the key because they select another shader, so an index used by coloured and
            // uncoloured meshes gets two.
            auto& mat = materials[{prim.material, vc}];
            if (!mat) mat = GltfMaterial(model, prim.material, vc, name);
            // One slot per primitive in file order, with repeats kept, so slot numbers follow the
            // primitives.
            slots.push_back(mat);
        }
        GameObject& go = *objects[i];
        // Skinning needs both a valid skin and weights on the mesh; lacking either, the mesh is
        // drawn rigidly at its node.
        if (n.skin >= 0 && n.skin < static_cast<int>(model.skins.size()) &&
            !mesh->boneWeights().empty()) {
            const tinygltf::Skin& skin = model.skins[static_cast<size_t>(n.skin)];
            auto* smr = go.AddComponent<SkinnedMeshRenderer>();
            std::vector<Ref<Transform>> bones;
            for (int j : skin.joints)
                bones.emplace_back(j >= 0 && j < static_cast<int>(count)
                                       ? &raw[static_cast<size_t>(j)]->transform()
                                       : nullptr);
            smr->SetBones(std::move(bones));
            // The skin's skeleton node is optional, so its first joint stands in. With no usable
            // index the root bone stays unset.
            int rootJoint =
                skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints[0]);
            if (rootJoint >= 0 && rootJoint < static_cast<int>(count))
                smr->SetRootBone(&raw[static_cast<size_t>(rootJoint)]->transform());
            smr->SetSharedMesh(mesh);
            smr->SetSharedMaterials(slots);
        } else {
            go.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            go.AddComponent<MeshRenderer>()->SetSharedMaterials(slots);
        }
    }

    // Then the tree.
    std::vector<bool> isChild(count, false);
    for (const tinygltf::Node& n : model.nodes)
        for (int c : n.children)
            if (c >= 0 && c < static_cast<int>(count)) isChild[static_cast<size_t>(c)] = true;
    // A node adopts its children once, depth first; a child already taken
    // (two parents, or a cycle back up the tree) or a chain deeper than any
    // rig is reported and left out.
    constexpr int kMaxNodeDepth = 100;
    std::vector<bool> placed(count, false);
    bool malformed = false;
    std::function<void(size_t, int)> attach = [&](size_t i, int depth) {
        // Marked before its children are visited, so a link back up to this node is seen as
        // already taken.
        placed[i] = true;
        for (int c : model.nodes[i].children) {
            if (c < 0 || c >= static_cast<int>(count)) continue;
            const size_t child = static_cast<size_t>(c);
            if (placed[child] || depth >= kMaxNodeDepth) {
                malformed = true;
                continue;
            }
            // The child's own subtree is completed first, because the move below leaves
            // objects[child] null and the recursive call still needs it. For a chain 0, 1, 2, node
            // 1 adopts 2 and then node 0 adopts 1.
            attach(child, depth + 1);
            objects[i]->AdoptChild(std::move(objects[child]));
        }
    };
    std::vector<size_t> roots;
    for (size_t i = 0; i < count; ++i)
        if (!isChild[i]) roots.push_back(i);
    for (size_t r : roots) attach(r, 0);
    if (malformed)
        Log::Error("[Model.Load] " + source +
                   ": node tree with a cycle, a shared child or more than " +
                   std::to_string(kMaxNodeDepth) + " levels; those nodes are left out");
    // A lone root is returned as it is, under its node name and not the name passed in.
    if (roots.size() == 1) return std::move(objects[roots[0]]);
    std::string rootName = name;
    // Several roots, or none, get a parent named after the last part of the path: "Models/Crab"
    // gives "Crab".
    if (auto slash = rootName.rfind('/'); slash != std::string::npos)
        rootName = rootName.substr(slash + 1);
    auto root = std::make_unique<GameObject>(rootName);
    for (size_t r : roots)
        if (objects[r]) root->AdoptChild(std::move(objects[r]));
    // A model without nodes still returns an empty object, so callers do not receive null for it.
    if (count == 0) Log::Warn("[Model.Load] " + source + ": no nodes");
    return root;
}

}  // namespace zk
