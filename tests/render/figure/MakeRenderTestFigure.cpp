// Writes the small rigged figure of the render test scene as a glTF binary:
// seven bones (hips, spine, head, arms, legs), one box per body part bound
// to its bone, each part painted with its own vertex colour.
//   make_render_test_figure OUT.glb
#include <tiny_gltf.h>

#include <cstdio>
#include <cstring>

#include "engine/render/Primitives.h"

namespace {

using zk::Color32;
using zk::Matrix4x4;
using zk::Vector3;

// Builds a figure of boxes in memory as a tinygltf model and saves it as one binary glTF. The two
// tables hold the rest pose in the engine's axes; main turns each part into vertices that follow a
// single bone, then the bones into nodes and a skin. Vertex, index and matrix arrays go through
// AddView, which appends their bytes to buffer 0, and then AddAccessor, which records how to read
// them. A bone's row in kBones is also its node index and its joint index, so the three orders
// must stay the same.
struct Bone {
    const char* name;
    int parent;
    Vector3 position;  // rest position, world metres
};
// Bone::parent and Part::bone are row numbers in this table, so inserting or moving a row means
// renumbering both. Row 0 must stay the root, as the skin and the scene name node 0 directly.
const Bone kBones[] = {
    {"Hips", -1, {0, 1.0f, 0}},         {"Spine", 0, {0, 1.3f, 0}},
    {"Head", 1, {0, 1.75f, 0}},         {"LeftArm", 1, {-0.3f, 1.55f, 0}},
    {"RightArm", 1, {0.3f, 1.55f, 0}},  {"LeftLeg", 0, {-0.12f, 0.95f, 0}},
    {"RightLeg", 0, {0.12f, 0.95f, 0}},
};

// The box is placed in the same space as the bones' rest positions, not relative to its own bone.
struct Part {
    int bone;
    Vector3 center, size;
    Color32 color;
};
// Limb boxes end at their bone, so they turn about the joint: the left arm spans x from -0.55 -
// 0.25 = -0.8 to -0.3, where LeftArm sits, and a leg's top is at 0.5 + 0.45 = 0.95.
const Part kParts[] = {
    {0, {0, 1.0f, 0}, {0.40f, 0.20f, 0.25f}, {0, 160, 0, 255}},
    {1, {0, 1.3f, 0}, {0.45f, 0.55f, 0.25f}, {0, 220, 0, 255}},
    {2, {0, 1.8f, 0}, {0.26f, 0.26f, 0.26f}, {230, 0, 0, 255}},
    {3, {-0.55f, 1.55f, 0}, {0.50f, 0.12f, 0.12f}, {0, 0, 230, 255}},
    {4, {0.55f, 1.55f, 0}, {0.50f, 0.12f, 0.12f}, {0, 0, 230, 255}},
    {5, {-0.12f, 0.5f, 0}, {0.15f, 0.90f, 0.15f}, {230, 230, 0, 255}},
    {6, {0.12f, 0.5f, 0}, {0.15f, 0.90f, 0.15f}, {230, 230, 0, 255}},
};

// glTF has +x on the other side; mirror on the way out.
Vector3 MirrorX(Vector3 v) {
    return {-v.x, v.y, v.z};
}

// Appends the array to buffer 0, which must already exist, and returns the index of the new view.
// A target of 0 leaves the view's target unset, as for the matrices, which are neither vertices
// nor indices.
template <class T>
int AddView(tinygltf::Model& m, const std::vector<T>& data, int target) {
    // Pads to a multiple of four first, since glTF wants data aligned to its component size: a
    // buffer of 10 bytes grows to 12 and the view starts there. The padding belongs to no view.
    tinygltf::Buffer& b = m.buffers[0];
    while (b.data.size() % 4) b.data.push_back(0);
    size_t offset = b.data.size();
    b.data.resize(offset + data.size() * sizeof(T));
    std::memcpy(b.data.data() + offset, data.data(), data.size() * sizeof(T));
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = offset;
    v.byteLength = data.size() * sizeof(T);
    if (target) v.target = target;
    m.bufferViews.push_back(v);
    return static_cast<int>(m.bufferViews.size() - 1);
}

// The count is in whole elements, not components: 3 floats of a VEC3 are one. With normalized set,
// integers are read as fractions, so a colour byte of 230 becomes 230 / 255, about 0.9.
int AddAccessor(tinygltf::Model& m, int view, int componentType, int type, size_t count,
                bool normalized = false) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    a.normalized = normalized;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size() - 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_render_test_figure OUT.glb\n");
        return 2;
    }
    std::vector<float> pos, nor;
    std::vector<uint8_t> col;
    std::vector<uint16_t> joints;
    std::vector<float> weights;
    std::vector<uint32_t> idx;
    for (const Part& part : kParts) {
        auto box = zk::Primitives::Cube(part.size);
        // Taken before this part's vertices are added: a box's triangles count from its own first
        // vertex, and this shifts them into the shared arrays.
        uint32_t base = static_cast<uint32_t>(pos.size() / 3);
        for (int i = 0; i < box->vertexCount(); ++i) {
            Vector3 p = MirrorX(box->vertices()[static_cast<size_t>(i)] + part.center);
            Vector3 n = MirrorX(box->normals()[static_cast<size_t>(i)]);
            pos.insert(pos.end(), {p.x, p.y, p.z});
            nor.insert(nor.end(), {n.x, n.y, n.z});
            col.insert(col.end(), {part.color.r, part.color.g, part.color.b, part.color.a});
            // One bone at full weight and three unused slots, so each box moves rigidly with its
            // bone and never bends.
            joints.insert(joints.end(), {static_cast<uint16_t>(part.bone), 0, 0, 0});
            weights.insert(weights.end(), {1, 0, 0, 0});
        }
        const auto& tri = box->GetTriangles(0);
        // The mirror turns faces inside out: swap two corners back.
        for (size_t t = 0; t + 2 < tri.size(); t += 3)
            idx.insert(idx.end(), {base + tri[t], base + tri[t + 2], base + tri[t + 1]});
    }
    const size_t vertexCount = pos.size() / 3;

    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "make_render_test_figure";
    m.buffers.resize(1);
    int posAcc = AddAccessor(m, AddView(m, pos, TINYGLTF_TARGET_ARRAY_BUFFER),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertexCount);
    {
        // POSITION needs its bounds.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        // Measured on the mirrored positions, so the bounds match what is stored in the file.
        for (size_t i = 0; i < vertexCount; ++i)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], pos[i * 3 + static_cast<size_t>(c)]);
                hi[c] = std::max(hi[c], pos[i * 3 + static_cast<size_t>(c)]);
            }
        m.accessors[static_cast<size_t>(posAcc)].minValues = {lo[0], lo[1], lo[2]};
        m.accessors[static_cast<size_t>(posAcc)].maxValues = {hi[0], hi[1], hi[2]};
    }
    int norAcc = AddAccessor(m, AddView(m, nor, TINYGLTF_TARGET_ARRAY_BUFFER),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertexCount);
    int colAcc =
        AddAccessor(m, AddView(m, col, TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, vertexCount, true);
    int jointAcc =
        AddAccessor(m, AddView(m, joints, TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, vertexCount);
    int weightAcc = AddAccessor(m, AddView(m, weights, TINYGLTF_TARGET_ARRAY_BUFFER),
                                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, vertexCount);
    int idxAcc =
        AddAccessor(m, AddView(m, idx, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, idx.size());

    // Bones: nodes 0..6 with local translations; the mesh node is 7.
    std::vector<float> ibm;
    for (size_t b = 0; b < std::size(kBones); ++b) {
        const Bone& bone = kBones[b];
        tinygltf::Node n;
        n.name = bone.name;
        // Rest positions are absolute but a node's translation is relative to its parent. LeftArm:
        // (-0.3, 1.55, 0) minus Spine's (0, 1.3, 0) is (-0.3, 0.25, 0), written mirrored as (0.3,
        // 0.25, 0).
        Vector3 local =
            bone.position - (bone.parent >= 0 ? kBones[bone.parent].position : Vector3::zero());
        Vector3 g = MirrorX(local);
        n.translation = {g.x, g.y, g.z};
        m.nodes.push_back(n);
        // Takes a vertex from model space into the bone's space. The bones have no rest rotation
        // or scale, so undoing the absolute translation is enough; the parents' offsets are
        // already in it.
        Matrix4x4 inv = Matrix4x4::Translate(MirrorX(bone.position)).inverse();
        ibm.insert(ibm.end(), inv.m, inv.m + 16);
    }
    // Runs once all the bone nodes exist, so a parent can stand anywhere in the table.
    for (size_t b = 0; b < std::size(kBones); ++b)
        if (kBones[b].parent >= 0)
            m.nodes[static_cast<size_t>(kBones[b].parent)].children.push_back(static_cast<int>(b));
    int ibmAcc = AddAccessor(m, AddView(m, ibm, 0), TINYGLTF_COMPONENT_TYPE_FLOAT,
                             TINYGLTF_TYPE_MAT4, std::size(kBones));

    tinygltf::Skin skin;
    skin.name = "FigureSkin";
    skin.inverseBindMatrices = ibmAcc;
    // JOINTS_0 values index this list, not the nodes. Listing the bones in table order makes the
    // two agree and matches the order of the inverse bind matrices.
    for (size_t b = 0; b < std::size(kBones); ++b) skin.joints.push_back(static_cast<int>(b));
    skin.skeleton = 0;
    m.skins.push_back(skin);

    tinygltf::Primitive prim;
    prim.attributes = {{"POSITION", posAcc},
                       {"NORMAL", norAcc},
                       {"COLOR_0", colAcc},
                       {"JOINTS_0", jointAcc},
                       {"WEIGHTS_0", weightAcc}};
    prim.indices = idxAcc;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = "Figure";
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);

    tinygltf::Node meshNode;
    meshNode.name = "Body";
    meshNode.mesh = 0;
    meshNode.skin = 0;
    m.nodes.push_back(meshNode);

    tinygltf::Scene scene;
    scene.name = "Figure";
    // The mesh node stands beside the hips as a second root: its vertices are placed by the
    // joints, not by a parent node.
    scene.nodes = {0, static_cast<int>(m.nodes.size() - 1)};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    m.buffers[0].name = "data";

    tinygltf::TinyGLTF writer;
    // The flags embed images and buffers, turn pretty printing off and choose the binary form, so
    // the output is a single file.
    if (!writer.WriteGltfSceneToFile(&m, argv[1], true, true, false, true)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
