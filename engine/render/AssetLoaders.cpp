/*
 * Turns asset files into materials, textures, meshes and shaders, with one loader registered per
 * file extension. A material is filled from its JSON key by key, and unusable entries are skipped.
 * A .glb goes through a container check and the glTF library into a model, from which GltfMesh
 * builds one engine mesh, mirrored in x. Buffers that the model names by URI are fetched through
 * Assets by the callbacks given to the library. Failures come back as null or false.
 */
#include "engine/render/AssetLoaders.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/GltfImport.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace zk {

namespace {

// Needs at least three entries, all numbers. A missing fourth gives alpha 1, and entries past the
// fourth are checked but not used. On false, out is untouched, so callers can reuse one variable
// for several keys.
bool ReadColor(const Json& j, Color& out) {
    if (!j.is_array() || j.size() < 3) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                j.size() > 3 ? j[3].get<float>() : 1.0f);
    return true;
}

// Takes exactly two numbers itself and leaves longer arrays to ReadColor. Absent parts become 0:
// [2, 3] gives (2, 3, 0, 0).
bool ReadVector(const Json& j, Vector4& out) {
    Color c;
    if (!ReadColor(j, c)) {
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            out = Vector4(j[0].get<float>(), j[1].get<float>(), 0, 0);
            return true;
        }
        return false;
    }
    // ReadColor fills an absent fourth entry with 1, which suits alpha but not w, so the array
    // size decides: [1, 2, 3] gives w = 0.
    out = Vector4(c.r, c.g, c.b, j.size() > 3 ? c.a : 0.0f);
    return true;
}

// Null means that the caller leaves the slot alone, so a missing texture costs a warning and not
// the whole material. A value that is not a string is skipped without one.
std::shared_ptr<Texture2D> LoadTexture(const Json& j, const std::string& material) {
    if (!j.is_string()) return nullptr;
    auto t = Assets::Load<Texture2D>(j.get<std::string>());
    if (!t) Log::Warn("[Material.Load] " + material + ": no texture " + j.get<std::string>());
    return t;
}

}  // namespace

// Only a document that is not an object fails here. Each value's type is tested before get,
// because the JSON library throws when the types do not match.
std::shared_ptr<Material> LoadMaterialJson(const Json& doc, const std::string& name) {
    if (!doc.is_object()) {
        Log::Error("[Material.Load] " + name + ": not a JSON object");
        return nullptr;
    }
    std::shared_ptr<Shader> shader;
    if (auto it = doc.find("shader"); it != doc.end() && it->is_string())
        shader = Shader::FindOrDefault(it->get<std::string>());
    auto m = std::make_shared<Material>(shader);
    m->name = name;
    Color c;
    if (auto it = doc.find("color"); it != doc.end() && ReadColor(*it, c)) m->SetColor(c);
    if (auto it = doc.find("emissionColor"); it != doc.end() && ReadColor(*it, c))
        m->SetEmissionColor(c);
    if (auto it = doc.find("mainTexture"); it != doc.end())
        if (auto t = LoadTexture(*it, name)) m->SetMainTexture(t);
    Vector4 v;
    // ReadVector also accepts longer arrays; just x and y are used for the offset and the scale.
    if (auto it = doc.find("mainTextureOffset"); it != doc.end() && ReadVector(*it, v))
        m->SetMainTextureOffset({v.x, v.y});
    if (auto it = doc.find("mainTextureScale"); it != doc.end() && ReadVector(*it, v))
        m->SetMainTextureScale({v.x, v.y});
    // A number written as 2000.0 is not an integer to the JSON library and is skipped; 2000 is
    // taken.
    if (auto it = doc.find("renderQueue"); it != doc.end() && it->is_number_integer())
        m->SetRenderQueue(it->get<int>());
    // The four keyed groups run after the fixed keys, so for a property set by both, the group's
    // value is written last. A bad entry is dropped by itself and its neighbours still apply.
    if (auto it = doc.find("floats"); it != doc.end() && it->is_object())
        for (auto& [k, val] : it->items())
            if (val.is_number()) m->SetFloat(k, val.get<float>());
    if (auto it = doc.find("colors"); it != doc.end() && it->is_object())
        for (auto& [k, val] : it->items())
            if (ReadColor(val, c)) m->SetColor(k, c);
    if (auto it = doc.find("vectors"); it != doc.end() && it->is_object())
        for (auto& [k, val] : it->items())
            if (ReadVector(val, v)) m->SetVector(k, v);
    if (auto it = doc.find("textures"); it != doc.end() && it->is_object())
        for (auto& [k, val] : it->items())
            if (auto t = LoadTexture(val, name)) m->SetTexture(k, t);
    return m;
}

std::shared_ptr<Material> LoadMaterialFile(const std::filesystem::path& file,
                                           const std::string& name) {
    std::ifstream in(file);
    // Exceptions are off, so bad input gives a discarded value instead of a throw. A file that did
    // not open reads as empty input and ends in the same error.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("[Material.Load] " + file.string() + ": malformed JSON");
        return nullptr;
    }
    return LoadMaterialJson(doc, name);
}

// ---------------------------------------------------------------- glTF ----

namespace {

// glTF is right-handed with +x to the left of a model facing +z; this engine
// has +x to the right. Mirroring x maps one onto the other; it also reverses
// the winding, which the triangle lists undo by swapping two corners.
Vector3 MirrorX(Vector3 v) {
    return {-v.x, v.y, v.z};
}
// The mirror is its own inverse, so s * m * s does to mirrored points what m does to the
// unmirrored ones. A translation by (2, 0, 0) becomes (-2, 0, 0).
Matrix4x4 MirrorX(const Matrix4x4& m) {
    Matrix4x4 s = Matrix4x4::Scale({-1, 1, 1});
    return s * m * s;
}

// Reads an accessor as floats (normalised integers scaled to 0..1) or ints.
struct AccessorData {
    int components = 0;
    size_t count = 0;
    // A read fills just one of these, chosen by asInt. Component c of element i sits at i *
    // components + c, with the source's stride removed.
    std::vector<float> f;
    std::vector<uint32_t> u;
};

int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        // 0 marks an unsupported type, which ReadAccessor turns into a failed read.
        default:
            return 0;
    }
}

// Accessors larger than this are refused, whatever the file claims.
constexpr size_t kMaxAccessorElements = size_t{1} << 24;
// Vertices of one mesh: indices are 32-bit, and no asset comes near this.
constexpr size_t kMaxVertices = size_t{1} << 24;

// a + b and a * b, false when they overflow.
bool Add(size_t a, size_t b, size_t& out) {
    // On overflow out holds the wrapped result, so the return value has to be tested before out is
    // used.
    return !__builtin_add_overflow(a, b, &out);
}
bool Mul(size_t a, size_t b, size_t& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

// Every size and offset of the accessor is checked against its view and the
// view against its buffer before a byte is read.
bool ReadAccessor(const tinygltf::Model& model, int index, AccessorData& out, bool asInt) {
    // Attribute gives -1 for an absent attribute, so a missing optional one fails here quietly and
    // the caller falls back to defaults.
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) return false;
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    const tinygltf::Buffer& buffer = model.buffers[static_cast<size_t>(view.buffer)];
    // out is written before the remaining checks, so its contents count only when the function
    // returns true.
    out.components = ComponentCount(a.type);
    out.count = a.count;
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (out.components == 0 || size <= 0) return false;
    if (a.count > kMaxAccessorElements) return false;
    const size_t element = static_cast<size_t>(size) * static_cast<size_t>(out.components);
    // A byteStride of 0 means tightly packed: a VEC3 of floats then advances by 3 * 4 = 12 bytes.
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) return false;
    size_t viewEnd = 0;
    if (!Add(view.byteOffset, view.byteLength, viewEnd) || viewEnd > buffer.data.size())
        return false;
    if (a.count > 0) {
        // The last element needs its own bytes but no full stride after it: three 12-byte elements
        // at stride 16 span 2 * 16 + 12 = 44 bytes. An empty accessor skips this, since count - 1
        // would wrap.
        size_t span = 0, last = 0, end = 0;
        if (!Mul(stride, a.count - 1, span) || !Add(span, element, last) ||
            !Add(a.byteOffset, last, end) || end > view.byteLength)
            return false;
    }
    const size_t start = view.byteOffset + a.byteOffset;
    // With at most 2^24 elements of 16 components, n stays within 2^28, so this product cannot
    // overflow.
    const size_t n = a.count * static_cast<size_t>(out.components);
    if (asInt)
        out.u.resize(n);
    else
        out.f.resize(n);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + stride * i;
        for (int c = 0; c < out.components; ++c) {
            const unsigned char* q = p + c * size;
            double value = 0;
            uint32_t iv = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    float fv;
                    // Copied with memcpy because an offset taken from the file need not be aligned
                    // for the type.
                    std::memcpy(&fv, q, 4);
                    value = static_cast<double>(fv);
                    // Float indices are unusual but valid; ones no index can be are not.
                    if (asInt) {
                        // The test is negated so that NaN, for which both comparisons are false,
                        // is refused too. Outside this range the cast below would be undefined;
                        // inside it a fraction is cut off, 2.5 giving 2.
                        if (!(fv >= 0.0f && fv < 4294967296.0f)) return false;
                        iv = static_cast<uint32_t>(fv);
                    }
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    iv = *q;
                    // Float readers get 0..1 whether or not the accessor is flagged normalized: 51
                    // becomes 0.2. Integer readers use iv, which stays unscaled.
                    value = a.normalized || !asInt ? iv / 255.0 : iv;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    iv = s;
                    value = a.normalized || !asInt ? s / 65535.0 : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::memcpy(&iv, q, 4);
                    value = iv;
                    break;
                }
                // Signed bytes and shorts end here, so an optional attribute stored that way
                // counts as absent.
                default:
                    return false;
            }
            size_t k = i * static_cast<size_t>(out.components) + static_cast<size_t>(c);
            if (asInt)
                out.u[k] = iv;
            else
                out.f[k] = static_cast<float>(value);
        }
    }
    return true;
}

int Attribute(const tinygltf::Primitive& p, const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

}  // namespace

// Merges the triangle primitives of one mesh into shared vertex arrays, giving each its own
// submesh. After each primitive pos, nor, uv, col and weights are equally long, because defaults
// stand in for what a primitive lacks. The any flags then decide which arrays reach the Mesh. A
// skinIndex outside the model's skins gives an unskinned mesh.
std::shared_ptr<Mesh> GltfMesh(const tinygltf::Model& model, int meshIndex, int skinIndex,
                               const std::string& name, const std::string& source) {
    const std::string& file = source;
    if (meshIndex < 0 || meshIndex >= static_cast<int>(model.meshes.size())) return nullptr;
    const tinygltf::Mesh& gm = model.meshes[static_cast<size_t>(meshIndex)];
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<Color32> col;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<uint32_t>> submeshes;
    bool anyNormals = false, anyUv = false, anyColor = false, anySkin = false;
    for (const tinygltf::Primitive& prim : gm.primitives) {
        // Skipped primitives get no submesh, so numbering closes up: triangles, lines, triangles
        // become submeshes 0 and 1.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
        AccessorData p;
        if (!ReadAccessor(model, Attribute(prim, "POSITION"), p, false) || p.components != 3) {
            Log::Error("[Mesh.Load] " + file + ": primitive without positions");
            return nullptr;
        }
        // Written as a subtraction so that it cannot overflow; pos never grows past kMaxVertices,
        // so it cannot go below zero either.
        if (p.count > kMaxVertices - pos.size()) {
            Log::Error("[Mesh.Load] " + file + ": more than " + std::to_string(kMaxVertices) +
                       " vertices");
            return nullptr;
        }
        // Taken before this primitive's positions are added, since its indices count from its own
        // first vertex. After a primitive of 24 vertices, index 3 becomes 27.
        const uint32_t base = static_cast<uint32_t>(pos.size());
        for (size_t i = 0; i < p.count; ++i)
            pos.push_back(MirrorX(Vector3(p.f[i * 3], p.f[i * 3 + 1], p.f[i * 3 + 2])));
        AccessorData a;
        if (ReadAccessor(model, Attribute(prim, "NORMAL"), a, false) && a.count == p.count &&
            a.components == 3) {
            anyNormals = true;
            for (size_t i = 0; i < a.count; ++i)
                nor.push_back(MirrorX(Vector3(a.f[i * 3], a.f[i * 3 + 1], a.f[i * 3 + 2])));
        } else {
            // pos already includes this primitive, so growing to its size adds p.count defaults
            // and keeps earlier normals. These defaults stay if another primitive has normals, as
            // recalculation happens only when none does.
            nor.resize(pos.size(), Vector3::up());
        }
        a = {};
        if (ReadAccessor(model, Attribute(prim, "TEXCOORD_0"), a, false) && a.count == p.count &&
            a.components == 2) {
            anyUv = true;
            // glTF's v runs down the image; here v = 0 is the bottom row.
            for (size_t i = 0; i < a.count; ++i) uv.push_back({a.f[i * 2], 1 - a.f[i * 2 + 1]});
        } else {
            uv.resize(pos.size());
        }
        a = {};
        if (ReadAccessor(model, Attribute(prim, "COLOR_0"), a, false) && a.count == p.count &&
            (a.components == 3 || a.components == 4)) {
            anyColor = true;
            for (size_t i = 0; i < a.count; ++i) {
                const float* c = &a.f[i * static_cast<size_t>(a.components)];
                col.emplace_back(Color(c[0], c[1], c[2], a.components > 3 ? c[3] : 1.0f));
            }
        } else {
            col.resize(pos.size(), Color32(255, 255, 255, 255));
        }
        AccessorData joints, w;
        // Joints and weights are useful only together, so if either is unreadable or has the wrong
        // shape, both are replaced by default weights.
        if (ReadAccessor(model, Attribute(prim, "JOINTS_0"), joints, true) &&
            ReadAccessor(model, Attribute(prim, "WEIGHTS_0"), w, false) &&
            joints.count == p.count && w.count == p.count && joints.components == 4 &&
            w.components == 4) {
            anySkin = true;
            for (size_t i = 0; i < p.count; ++i) {
                BoneWeight b;
                for (int k = 0; k < 4; ++k) {
                    // The number is a position in the skin's joint list, not a node index. One of
                    // 2^31 or more turns negative in the cast and is caught by the range check
                    // further down.
                    b.index(k) = static_cast<int32_t>(joints.u[i * 4 + static_cast<size_t>(k)]);
                    b.weight(k) = w.f[i * 4 + static_cast<size_t>(k)];
                }
                weights.push_back(b);
            }
        } else {
            weights.resize(pos.size());
        }
        std::vector<uint32_t> idx;
        AccessorData ind;
        if (prim.indices >= 0) {
            // Unlike an optional attribute, an index list that is named but unreadable fails the
            // mesh, because no default could stand in for its faces.
            if (!ReadAccessor(model, prim.indices, ind, true) || ind.components != 1) {
                Log::Error("[Mesh.Load] " + file + ": unreadable indices");
                return nullptr;
            }
            for (uint32_t i : ind.u) idx.push_back(base + i);
        } else {
            // Without an index list, each run of three consecutive vertices forms a triangle.
            for (uint32_t i = 0; i < p.count; ++i) idx.push_back(base + i);
        }
        // The mirror below turns every face inside out; swapping two corners
        // turns it back (front faces keep (b - a) x (c - a) along the normal).
        for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
        for (uint32_t i : idx)
            if (i >= pos.size()) {
                Log::Error("[Mesh.Load] " + file + ": index out of range");
                return nullptr;
            }
        submeshes.push_back(std::move(idx));
    }
    // If no primitive held triangles, the result is still a Mesh, with no vertices and 0
    // submeshes, rather than null.
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(pos));
    if (anyNormals) mesh->SetNormals(std::move(nor));
    if (anyUv) mesh->SetUVs(std::move(uv));
    if (anyColor) mesh->SetColors32(std::move(col));
    mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
    for (size_t s = 0; s < submeshes.size(); ++s)
        mesh->SetTriangles(std::move(submeshes[s]), static_cast<int>(s), false);
    // Comes after the triangles are set, because normals can only be derived from the faces.
    if (!anyNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // Weights without a valid skin are dropped, and so is a skin whose mesh has no weights.
    if (anySkin && skinIndex >= 0 && skinIndex < static_cast<int>(model.skins.size())) {
        const tinygltf::Skin& skin = model.skins[static_cast<size_t>(skinIndex)];
        const int joints = static_cast<int>(std::min<size_t>(skin.joints.size(), INT32_MAX));
        // Four slots per vertex are checked, including those with weight 0, so a stray index in an
        // unused slot also fails the mesh. With 20 joints, 0 to 19 pass.
        for (const BoneWeight& b : weights)
            for (int k = 0; k < 4; ++k)
                if (b.index(k) < 0 || b.index(k) >= joints) {
                    Log::Error("[Mesh.Load] " + file + ": joint index " +
                               std::to_string(b.index(k)) + " outside the skin's " +
                               std::to_string(joints) + " joints");
                    return nullptr;
                }
        mesh->SetBoneWeights(std::move(weights));
        // Inverse bind matrices are optional in glTF. When they are absent or do not match the
        // joint count, the entries stay default-constructed, one per joint.
        std::vector<Matrix4x4> bind(skin.joints.size());
        AccessorData ibm;
        if (skin.inverseBindMatrices >= 0 &&
            ReadAccessor(model, skin.inverseBindMatrices, ibm, false) && ibm.components == 16 &&
            ibm.count == skin.joints.size()) {
            for (size_t j = 0; j < ibm.count; ++j) {
                Matrix4x4 m;
                for (int e = 0; e < 16; ++e) m.m[e] = ibm.f[j * 16 + static_cast<size_t>(e)];
                // The vertices were mirrored, so the bind matrices must be as well, or skinning
                // would mix two coordinate systems.
                bind[j] = MirrorX(m);
            }
        }
        mesh->SetBindposes(std::move(bind));
        // Names keep the order of the joints and bind poses. A bad node index adds an empty name
        // instead of being skipped, which would shift the later ones.
        for (int joint : skin.joints)
            mesh->boneNames.push_back(joint >= 0 && joint < static_cast<int>(model.nodes.size())
                                          ? model.nodes[static_cast<size_t>(joint)].name
                                          : std::string());
    }
    return mesh;
}

namespace {

// Where the buffers of one .glb may come from: asset files next to it,
// resolved and read through Assets like any other asset.
struct GltfFiles {
    std::string folder;  // asset folder of the .glb, "" or "Characters/"
};

// user is the GltfFiles that ReadGlbMemory hands to the library. With folder "Characters/", the
// URI "hero.bin" becomes "Characters/hero.bin".
std::string AssetNameOf(const std::string& uri, void* user) {
    return static_cast<GltfFiles*>(user)->folder + uri;
}

// Resolves the name just as GltfReadFile does, so the two agree on which buffers exist.
bool GltfFileExists(const std::string& uri, void* user) {
    return Assets::Resolve(AssetNameOf(uri, user), {""}).has_value();
}

std::string GltfExpandPath(const std::string& path, void*) {
    return path;  // no shell expansion of names that come from a file
}

bool GltfReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& uri,
                  void* user) {
    auto file = Assets::Resolve(AssetNameOf(uri, user), {""});
    // The reason reported when the name does not resolve, as ReadFile is then not called to supply
    // one.
    std::string error = "not an asset";
    std::optional<std::string> data;
    if (file) data = Assets::ReadFile(*file, error);
    if (!data) {
        if (err) *err += "buffer \"" + uri + "\": " + error;
        return false;
    }
    out->assign(data->begin(), data->end());
    return true;
}

bool GltfRefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&,
                     void*) {
    if (err) *err += "writing is not supported";
    return false;
}

// Images are not used by the mesh loaders; they are neither decoded nor kept.
bool GltfSkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                   const unsigned char*, int, void*) {
    // It has to be true: the library treats false as a failed image and would reject the whole
    // model.
    return true;
}

// Assembled byte by byte, so neither alignment nor the host's byte order matters: 20 01 00 00 in
// hex gives 0x120 = 288. The casts come before the shifts because a high byte shifted as int could
// reach the sign bit.
uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The binary container's header and chunk lengths against the real size,
// before the glTF library sees any of it.
bool CheckGlbContainer(const std::string& data, std::string& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    // 20 bytes are the 12-byte file header plus the 8-byte header of the JSON chunk. The size is
    // tested first, so the fixed-offset reads below stay inside the data.
    if (data.size() < 20 || std::memcmp(b, "glTF", 4) != 0) {
        error = "not a glTF binary";
        return false;
    }
    if (ReadLe32(b + 4) != 2) {
        error = "glTF binary version " + std::to_string(ReadLe32(b + 4)) + ", not 2";
        return false;
    }
    // Held in 64 bits so that 20 + json cannot wrap, even for a claimed length near 2^32.
    const uint64_t length = ReadLe32(b + 8), json = ReadLe32(b + 12);
    if (length > data.size() || 20 + json > length) {
        error = "chunk lengths beyond the file";
        return false;
    }
    // A JSON chunk that ends exactly at length means there is no binary chunk, which is valid.
    // With length 128 and json 80, the second chunk header starts at 100 and its data may take at
    // most 128 - 108 = 20 bytes.
    if (20 + json < length) {
        if (20 + json + 8 > length) {
            error = "truncated binary chunk";
            return false;
        }
        const uint64_t bin = ReadLe32(b + 20 + json);
        if (20 + json + 8 + bin > length) {
            error = "binary chunk beyond the file";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadGlb(const std::filesystem::path& file, const std::string& name, tinygltf::Model& model) {
    std::string error;
    // The cap at UINT32_MAX matches the container's 32-bit lengths and the unsigned size passed to
    // the library.
    auto data = Assets::ReadFile(file, error, std::min<size_t>(Assets::kMaxFileBytes, UINT32_MAX));
    if (data && !CheckGlbContainer(*data, error)) data.reset();
    if (!data) {
        Log::Error("[Mesh.Load] " + file.string() + ": " + error);
        return false;
    }
    return ReadGlbMemory(*data, name, file.string(), model);
}

// name serves only to find the folder of neighbouring buffers, and source only to label log lines.
// The container check is repeated here, so this function does not rely on its caller having made
// it.
bool ReadGlbMemory(const std::string& data, const std::string& name, const std::string& source,
                   tinygltf::Model& model) {
    std::string error;
    if (!CheckGlbContainer(data, error)) {
        Log::Error("[Mesh.Load] " + source + ": " + error);
        return false;
    }
    // The callbacks keep a pointer to this local, which is enough because loading finishes before
    // the function returns.
    GltfFiles files;
    if (auto slash = name.rfind('/'); slash != std::string::npos)
        files.folder = name.substr(0, slash + 1);
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(
        {&GltfFileExists, &GltfExpandPath, &GltfReadFile, &GltfRefuseWrite, &files});
    loader.SetImageLoader(&GltfSkipImage, nullptr);
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn,
                                     reinterpret_cast<const unsigned char*>(data.data()),
                                     static_cast<unsigned>(data.size()), "")) {
        Log::Error("[Mesh.Load] " + source + ": " + err);
        return false;
    }
    return true;
}

// The parsed model lives only for this call; GltfMesh copies what it needs into the Mesh.
std::shared_ptr<Mesh> LoadGlbMesh(const std::filesystem::path& file, const std::string& name) {
    tinygltf::Model model;
    if (!ReadGlb(file, name, model)) return nullptr;
    return GltfFirstMesh(model, name, file.string());
}

std::shared_ptr<Mesh> GltfFirstMesh(const tinygltf::Model& model, const std::string& name,
                                    const std::string& source) {
    // The first node with a skinned mesh, else the first mesh.
    int meshIndex = model.meshes.empty() ? -1 : 0, skinIndex = -1;
    // Node order decides, not mesh order: if the first node with both indices names mesh 1 and
    // skin 0, mesh 1 is built even though mesh 0 exists.
    for (const tinygltf::Node& node : model.nodes) {
        if (node.mesh >= 0 && node.skin >= 0) {
            meshIndex = node.mesh;
            skinIndex = node.skin;
            break;
        }
    }
    if (meshIndex < 0) {
        Log::Error("[Mesh.Load] " + source + ": no mesh");
        return nullptr;
    }
    return GltfMesh(model, meshIndex, skinIndex, name, source);
}

void RegisterRenderAssetLoaders() {
    Assets::RegisterLoader<Material>({".json"}, LoadMaterialFile);
    // LoadPng is given only the path, so the wrapper adds the asset name and passes a null result
    // through.
    Assets::RegisterLoader<Texture2D>(
        {".png"}, [](const std::filesystem::path& file, const std::string& name) {
            auto t = Texture2D::LoadPng(file.string());
            if (t) t->name = name;
            return t;
        });
    Assets::RegisterLoader<Mesh>({".glb"}, LoadGlbMesh);
    Assets::RegisterLoader<Shader>({".glsl"}, Shader::LoadFile);
}

}  // namespace zk
