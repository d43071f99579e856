/*
 * Flattens a binary glTF file into plain arrays, then poses and skins them on the CPU. Load
 * resolves the node tree, takes the joint order from the skin and appends the vertices of each
 * primitive to one list. That joint order ties the steps together: PosedJointWorlds returns its
 * matrices in it and Skin looks them up by it. A load that stops early leaves loaded false.
 */
#include "tests/chargen/HumanModel.h"

#include <tiny_gltf.h>
#include <cstring>
#include <functional>

namespace chargen::test {
namespace {

// Copies raw bytes without converting them, so T and components must match what the accessor
// stores. The result is packed: element i starts at i * components.
template <class T>
std::vector<T> Read(const tinygltf::Model& m, int accessorIndex, int components) {
    const auto& a = m.accessors[accessorIndex];
    const auto& view = m.bufferViews[a.bufferView];
    const size_t size = sizeof(T) * components;
    // glTF leaves the stride out for packed data, which reads as 0 here. Three floats then step by
    // 12 bytes; an interleaved view may step by 32 and still have just 12 copied.
    const size_t stride = view.byteStride ? view.byteStride : size;
    std::vector<T> out(a.count * components);
    const unsigned char* base = m.buffers[view.buffer].data.data() + view.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * components], base + i * stride, size);
    return out;
}

// Takes translation and rotation alone; a node's scale or matrix has no effect on the pose.
zk::Matrix4x4 LocalOf(const tinygltf::Node& n) {
    zk::Vector3 t;
    zk::Quaternion r;
    if (n.translation.size() == 3) {
        t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
    }
    if (n.rotation.size() == 4) {
        r = {float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]),
             float(n.rotation[3])};
    }
    return zk::Matrix4x4::TRS(t, r, zk::Vector3::one());
}

}  // namespace

HumanModel HumanModel::Load(const std::string& path) {
    HumanModel h;
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string warn;
    if (!loader.LoadBinaryFromFile(&m, &h.error, &warn, path)) return h;
    h.nodeParent.assign(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        h.nodeNames.push_back(m.nodes[i].name);
        h.nodeByName[m.nodes[i].name] = int(i);
        h.nodeLocal.push_back(LocalOf(m.nodes[i]));
        for (int c : m.nodes[i].children) h.nodeParent[c] = int(i);
    }
    h.nodeWorld.resize(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        zk::Matrix4x4 w = h.nodeLocal[i];
        // Each ancestor goes on the left, up to the root, so the order in which the file stores
        // its nodes does not matter.
        for (int p = h.nodeParent[i]; p >= 0; p = h.nodeParent[p]) w = h.nodeLocal[p] * w;
        h.nodeWorld[i] = w;
    }
    const tinygltf::Node* skinned = nullptr;
    for (const auto& n : m.nodes) {
        if (n.mesh >= 0 && n.skin >= 0) skinned = &n;
    }
    if (!skinned) {
        h.error = "no skinned mesh node";
        return h;
    }
    const auto& skin = m.skins[skinned->skin];
    h.skeleton = skin.skeleton;
    h.joints = skin.joints;
    const auto ibm = Read<float>(m, skin.inverseBindMatrices, 16);
    for (size_t j = 0; j < h.joints.size(); ++j) {
        zk::Matrix4x4 mat;
        std::memcpy(mat.m, &ibm[j * 16], sizeof(mat.m));
        h.inverseBind.push_back(mat);
    }
    // Every primitive (skin, wound caps) into one vertex list.
    for (const auto& prim : m.meshes[skinned->mesh].primitives) {
        // Indices in a primitive count from 0, so they are shifted by the vertices already stored:
        // after 1000 skin vertices, index 5 of the next primitive becomes 1005. This must be taken
        // before the positions are appended.
        const auto base = static_cast<uint32_t>(h.positions.size());
        h.primitiveFirstVertex.push_back(base);
        const auto pos = Read<float>(m, prim.attributes.at("POSITION"), 3);
        for (size_t i = 0; i + 2 < pos.size(); i += 3) {
            h.positions.push_back({pos[i], pos[i + 1], pos[i + 2]});
        }
        const auto col = Read<uint8_t>(m, prim.attributes.at("COLOR_0"), 4);
        for (size_t i = 0; i + 3 < col.size(); i += 4) {
            h.colors.push_back({col[i], col[i + 1], col[i + 2], col[i + 3]});
        }
        const auto jnt = Read<uint8_t>(m, prim.attributes.at("JOINTS_0"), 4);
        const auto wgt = Read<float>(m, prim.attributes.at("WEIGHTS_0"), 4);
        for (size_t i = 0; i + 3 < jnt.size(); i += 4) {
            h.vertexJoints.push_back({jnt[i], jnt[i + 1], jnt[i + 2], jnt[i + 3]});
            h.vertexWeights.push_back({wgt[i], wgt[i + 1], wgt[i + 2], wgt[i + 3]});
        }
        const auto& ia = m.accessors[prim.indices];
        if (ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            for (uint16_t i : Read<uint16_t>(m, prim.indices, 1)) h.indices.push_back(base + i);
        } else {
            for (uint32_t i : Read<uint32_t>(m, prim.indices, 1)) h.indices.push_back(base + i);
        }
        ++h.primitives;
    }
    h.loaded = true;
    return h;
}

std::vector<zk::Matrix4x4> HumanModel::PosedJointWorlds(
    const std::map<std::string, zk::Quaternion>& turns) const {
    // Sized once and never grown, because resolve hands out references into it.
    std::vector<zk::Matrix4x4> world(nodeNames.size());
    std::vector<bool> done(nodeNames.size(), false);
    // Parents before children: resolve recursively.
    std::function<const zk::Matrix4x4&(int)> resolve = [&](int n) -> const zk::Matrix4x4& {
        if (!done[n]) {
            zk::Matrix4x4 local = nodeLocal[n];
            if (auto it = turns.find(nodeNames[n]); it != turns.end()) {
                // On the right, the turn acts about the node's own axes and carries its
                // descendants along; on the left it would act about the parent's.
                local = local * zk::Matrix4x4::Rotate(it->second);
            }
            world[n] = nodeParent[n] >= 0 ? resolve(nodeParent[n]) * local : local;
            done[n] = true;
        }
        return world[n];
    };
    std::vector<zk::Matrix4x4> out;
    for (int j : joints) out.push_back(resolve(j));
    return out;
}

std::vector<zk::Vector3> HumanModel::Skin(const std::vector<zk::Matrix4x4>& jointWorlds) const {
    std::vector<zk::Matrix4x4> palette;
    // The inverse bind takes a vertex into the joint's space and the joint's world matrix brings
    // it back out posed. In the bind pose the two cancel and the vertex stays put.
    for (size_t j = 0; j < joints.size(); ++j) palette.push_back(jointWorlds[j] * inverseBind[j]);
    std::vector<zk::Vector3> out;
    for (size_t i = 0; i < positions.size(); ++i) {
        zk::Vector3 p;
        for (int k = 0; k < 4; ++k) {
            const float w = vertexWeights[i][k];
            // The sum is not divided by the total weight: in the bind pose, weights adding up to
            // 0.9 would pull a vertex a tenth of the way to the origin.
            if (w > 0) p += palette[vertexJoints[i][k]].MultiplyPoint3x4(positions[i]) * w;
        }
        out.push_back(p);
    }
    return out;
}

}  // namespace chargen::test
