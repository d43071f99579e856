/*
 * Collects nodes, meshes, materials and skins in one in-memory glTF model and turns it into the
 * bytes of a .glb. Each Add call appends an entry and returns its index, which the caller passes
 * to later calls: material indices go to AddMesh, mesh and parent indices to AddNode, joint nodes
 * to AddSkin. Vertex, index and matrix data are all copied by AddAccessor into one shared buffer.
 * A parent node has to be added before its children, and a skin after its joints and all their
 * ancestors, because AddSkin reads the stored node poses.
 */
#include "tools/chargen/gen/GlbBuilder.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "engine/math/Matrix4x4.h"

namespace chargen {
namespace {

using zk::Quaternion;
using zk::Vector3;

// Serves for positions, translations and normals alike: a reflection keeps lengths, so a unit
// normal stays a unit normal.
Vector3 Mirror(const Vector3& v) {
    return {-v.x, v.y, v.z};
}
// Conjugating a rotation by the x mirror keeps its x component and negates
// the other two axis components.
Quaternion Mirror(const Quaternion& q) {
    return {q.x, -q.y, -q.z, q.w};
}

// Node values are written as decimals; rounding to a micrometre keeps the
// text short and stable ("0.13" rather than the float's long expansion).
double Round6(float v) {
    // Works in double, so that 0.13f, which widens to about 0.129999995, scales to 129999.995,
    // rounds to 130000 and divides back to 0.13.
    const double r = std::round(double(v) * 1e6) / 1e6;
    // Mirroring an x of 0 gives -0, and a tiny negative such as -2e-7 rounds to it; both compare
    // equal to 0 and leave as plain 0.
    return r == 0 ? 0.0 : r;  // no "-0"
}

}  // namespace

// Buffer 0 and scene 0 must exist from the start: AddAccessor and AddNode index them without a
// check.
GlbBuilder::GlbBuilder() {
    model_.asset.version = "2.0";
    model_.asset.generator = "chargen";
    model_.buffers.emplace_back();
    model_.scenes.emplace_back();
    model_.defaultScene = 0;
}

// Copies the data, so the caller's array may go away after the call. 'count' is in elements and
// 'bytes' is the total size: 10 float positions are count 10 and 120 bytes.
int GlbBuilder::AddAccessor(const void* data, size_t bytes, size_t count, int componentType,
                            int type, int target, bool normalized) {
    // Each view starts on a multiple of 4, the alignment that floats and 32-bit indices need; a
    // buffer of 10 bytes is first padded to 12.
    auto& buffer = model_.buffers[0].data;
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // The offset has to be taken after the padding and before the resize below, while the size
    // still marks where the new data begins.
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    buffer.resize(buffer.size() + bytes);
    std::memcpy(buffer.data() + view.byteOffset, data, bytes);
    model_.bufferViews.push_back(view);

    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.count = count;
    accessor.type = type;
    accessor.normalized = normalized;
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size()) - 1;
}

int GlbBuilder::AddMaterial(const std::string& name, const zk::Color& baseColor, float metallic,
                            float roughness) {
    tinygltf::Material m;
    m.name = name;
    m.pbrMetallicRoughness.baseColorFactor = {baseColor.r, baseColor.g, baseColor.b, baseColor.a};
    m.pbrMetallicRoughness.metallicFactor = metallic;
    m.pbrMetallicRoughness.roughnessFactor = roughness;
    model_.materials.push_back(m);
    return static_cast<int>(model_.materials.size()) - 1;
}

// Normals, and colours and skin weights where present, must have one entry per position, since
// every vertex accessor is written with the count n. Parts without colours or skin leave those
// attributes out.
int GlbBuilder::AddMesh(const std::string& name,
                        const std::vector<std::pair<const MeshData*, int>>& parts) {
    tinygltf::Mesh mesh;
    mesh.name = name;
    for (auto [data, material] : parts) {
        const size_t n = data->positions.size();
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.material = material;

        std::vector<float> positions, normals;
        double lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::numeric_limits<double>::max();
            hi[a] = std::numeric_limits<double>::lowest();
        }
        for (size_t i = 0; i < n; ++i) {
            const Vector3 p = Mirror(data->positions[i]), q = Mirror(data->normals[i]);
            positions.insert(positions.end(), {p.x, p.y, p.z});
            normals.insert(normals.end(), {q.x, q.y, q.z});
            // The bounds are taken from the mirrored points, because glTF requires them to match
            // the stored positions: x from 0.2 to 0.5 is written as -0.5 to -0.2.
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], double(p[a]));
                hi[a] = std::max(hi[a], double(p[a]));
            }
        }
        const int pos =
            AddAccessor(positions.data(), positions.size() * 4, n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        model_.accessors[pos].minValues = {lo[0], lo[1], lo[2]};
        model_.accessors[pos].maxValues = {hi[0], hi[1], hi[2]};
        prim.attributes["POSITION"] = pos;
        prim.attributes["NORMAL"] =
            AddAccessor(normals.data(), normals.size() * 4, n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        if (!data->colors.empty()) {
            std::vector<uint8_t> colors;
            // Marked normalized below, so a byte of 255 reads as 1.0 in the file.
            for (const auto& c : data->colors) colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
            prim.attributes["COLOR_0"] =
                AddAccessor(colors.data(), colors.size(), n, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                            TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        }
        if (!data->skin.empty()) {
            // Byte joints are positions in the skin's joint list, not node indices, and can tell
            // at most 256 joints apart.
            std::vector<uint8_t> joints;
            std::vector<float> weights;
            for (const auto& s : data->skin) {
                joints.insert(joints.end(), s.joints.begin(), s.joints.end());
                weights.insert(weights.end(), s.weights.begin(), s.weights.end());
            }
            prim.attributes["JOINTS_0"] =
                AddAccessor(joints.data(), joints.size(), n, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                            TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
            prim.attributes["WEIGHTS_0"] =
                AddAccessor(weights.data(), weights.size() * 4, n, TINYGLTF_COMPONENT_TYPE_FLOAT,
                            TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        }
        // The mirror reverses the winding; swap two corners to keep faces
        // counter-clockwise from outside.
        std::vector<uint32_t> tri = data->indices;
        // Triangle (0, 1, 2) becomes (0, 2, 1).
        for (size_t i = 0; i + 2 < tri.size(); i += 3) std::swap(tri[i + 1], tri[i + 2]);
        // With 65535 vertices the highest index is 65534, so 16 bits suffice. One vertex more
        // would need 65535, which glTF reserves in 16-bit indices for primitive restart.
        if (n <= 65535) {
            std::vector<uint16_t> small(tri.begin(), tri.end());
            prim.indices = AddAccessor(small.data(), small.size() * 2, small.size(),
                                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                                       TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, false);
        } else {
            prim.indices = AddAccessor(tri.data(), tri.size() * 4, tri.size(),
                                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                       TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, false);
        }
        mesh.primitives.push_back(prim);
    }
    model_.meshes.push_back(mesh);
    return static_cast<int>(model_.meshes.size()) - 1;
}

int GlbBuilder::AddNode(const std::string& name, int parent, const Vector3& translation,
                        const Quaternion& rotation, int mesh) {
    tinygltf::Node node;
    node.name = name;
    node.mesh = mesh;
    const Vector3 t = Mirror(translation);
    // Zero translations and identity rotations are left out, as they are glTF's defaults; AddSkin
    // depends on the lists then being empty.
    if (t != Vector3::zero()) node.translation = {Round6(t.x), Round6(t.y), Round6(t.z)};
    const Quaternion q = Mirror(rotation.normalized());
    if (!(q == Quaternion::identity())) {
        node.rotation = {double(q.x), double(q.y), double(q.z), double(q.w)};
    }
    model_.nodes.push_back(node);
    const int index = static_cast<int>(model_.nodes.size()) - 1;
    // Stays parallel to the node list, one entry per node. glTF nodes store only their children,
    // and AddSkin needs the way up.
    parents_.push_back(parent);
    if (parent < 0) {
        model_.scenes[0].nodes.push_back(index);
    } else {
        model_.nodes[parent].children.push_back(index);
    }
    return index;
}

// Rebuilds poses from the stored, already mirrored and rounded values instead of the caller's, so
// the bind matrices agree with the file.
int GlbBuilder::AddSkin(const std::string& name, const std::vector<int>& joints, int skeleton) {
    const auto local = [&](int n) {
        const auto& node = model_.nodes[n];
        Vector3 t;
        Quaternion r;
        if (node.translation.size() == 3) {
            t = {float(node.translation[0]), float(node.translation[1]),
                 float(node.translation[2])};
        }
        if (node.rotation.size() == 4) {
            r = {float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
                 float(node.rotation[3])};
        }
        return zk::Matrix4x4::TRS(t, r, Vector3::one());
    };
    std::vector<float> inverseBinds;
    for (int joint : joints) {
        zk::Matrix4x4 world = local(joint);
        // Climbs to the scene root, multiplying each parent on the left: a joint C under B under A
        // ends as A * B * C. Ancestors outside the joint list count too.
        for (int p = parents_[joint]; p >= 0; p = parents_[p]) world = local(p) * world;
        // Takes a bind-pose vertex into the joint's space, so joint world times this matrix is the
        // identity until the joint moves.
        const zk::Matrix4x4 inverse = world.inverse();
        inverseBinds.insert(inverseBinds.end(), inverse.m, inverse.m + 16);
    }
    tinygltf::Skin skin;
    skin.name = name;
    skin.joints = joints;
    skin.skeleton = skeleton;
    // Target 0, since matrices are neither vertex attributes nor triangle indices.
    skin.inverseBindMatrices =
        AddAccessor(inverseBinds.data(), inverseBinds.size() * 4, joints.size(),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 0, false);
    model_.skins.push_back(skin);
    return static_cast<int>(model_.skins.size()) - 1;
}

// Separate from AddNode so that a mesh node can be added before the skin that drives it exists.
void GlbBuilder::SetNodeSkin(int node, int skin) {
    model_.nodes[node].skin = skin;
}

std::vector<uint8_t> GlbBuilder::Write() const {
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The flags turn pretty printing off and the binary container on.
    writer.WriteGltfSceneToStream(&model_, out, false, true);
    const std::string bytes = out.str();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace chargen
