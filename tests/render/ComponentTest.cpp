// Render components without drawing: material instances and property blocks,
// camera conversions, the line ribbon, baking a skinned pose, and the loaders.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/AssetLoaders.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfImport.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace zk {
namespace {

TEST(Renderer, OwnMaterialIsACopyMadeOnceAndOtherUsersKeepTheAsset) {
    World world;
    auto shared = std::make_shared<Material>();
    shared->name = "Mat";
    shared->SetColor(Color::red());
    auto* a = world.CreateGameObject("A")->AddComponent<MeshRenderer>();
    auto* b = world.CreateGameObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(a->sharedMaterial().get(), own);
    own->SetColor(Color::green());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());

    // Several slots: materials() copies each once; assigning replaces.
    a->SetSharedMaterials({shared, shared});
    auto mats = a->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], mats[1]);
    EXPECT_EQ(a->materials()[1], mats[1]);
    a->SetMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);

    // A property block is kept by value.
    MaterialPropertyBlock block;
    block.SetFloat("_AnimationTime", 2.5f);
    a->SetPropertyBlock(block);
    block.SetFloat("_AnimationTime", 9);
    MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_AnimationTime"), 2.5f);
    EXPECT_TRUE(a->HasPropertyBlock());
}

TEST(Material, AliasesOffsetsAndCopiesAreIndependent) {
    Material m(Shader::Find("Lit"));
    EXPECT_EQ(m.shader()->name, "Lit");
    m.SetColor("_BaseColor", Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(m.color(), Color(0.1f, 0.2f, 0.3f, 1));
    m.SetMainTextureOffset({0.25f, -1});
    m.SetMainTextureScale({2, 3});
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, -1));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 3));
    Material copy(m);
    copy.SetEmissionColor(Color::white());
    EXPECT_EQ(m.emissionColor(), Color::black());
    EXPECT_EQ(Shader::Find("MeshPaint/MeshPaint"), nullptr);
    EXPECT_EQ(Material(nullptr).shader(), Shader::Default());
}

TEST(Camera, ScreenAndWorldConversionsAgree) {
    Screen::SetNativeSize(540, 960);
    Screen::ResetResolution();
    World world;
    GameObject* go = world.CreateGameObject("Cam");
    go->transform().SetPosition({1, 2, -5});
    go->transform().SetRotation(Quaternion::Euler(10, 20, 0));
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
    EXPECT_EQ(cam->pixelWidth(), 540);
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);

    // A point straight ahead lands in the centre, with its distance as z.
    Vector3 ahead = go->transform().position() + go->transform().forward() * 7;
    Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 270, 1e-3);
    EXPECT_NEAR(s.y, 480, 1e-3);
    EXPECT_NEAR(s.z, 7, 1e-4);
    // Right of the camera is right on screen, above is up.
    EXPECT_GT(cam->WorldToScreenPoint(ahead + go->transform().right()).x, 270);
    EXPECT_GT(cam->WorldToScreenPoint(ahead + go->transform().up()).y, 480);
    // The top edge of the view is fov/2 above the axis.
    Vector3 top = cam->ViewportToWorldPoint({0.5f, 1, 10});
    float angle = Vector3::Angle(top - go->transform().position(), go->transform().forward());
    EXPECT_NEAR(angle, 30, 1e-3);

    const Vector3 points[] = {{0, 0, 3}, {4, -1, 8}, {-3, 5, 2}, {1, 2, 30}};
    for (const Vector3& p : points) {
        Vector3 screen = cam->WorldToScreenPoint(p);
        Vector3 back = cam->ScreenToWorldPoint(screen);
        EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-3) << p.x << "," << p.y << "," << p.z;
        Ray ray = cam->ScreenPointToRay(screen);
        Vector3 toP = p - ray.origin;
        EXPECT_NEAR(Vector3::Cross(ray.direction, toP).magnitude(), 0, 2e-3);
        EXPECT_GT(Vector3::Dot(ray.direction, toP), 0);
    }

    // Main camera: the tagged one wins, else the first enabled.
    EXPECT_EQ(Camera::main(), cam);
    GameObject* other = world.CreateGameObject("Main");
    other->SetTag("MainCamera");
    auto* tagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), tagged);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), cam);
}

TEST(LineRenderer, RibbonFacesTheViewerWithInterpolatedWidthAndColour) {
    World world;
    auto* line = world.CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/VertexColor")));
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    line->SetWidth(0.2f, 0.1f);
    line->SetColors(Color::red(), Color::blue());
    ViewData view;
    view.position = {1, 0, -5};
    std::vector<DrawItem> items;
    line->Collect(view, items);
    ASSERT_EQ(items.size(), 1u);
    const Mesh& r = line->ribbon();
    ASSERT_EQ(r.vertexCount(), 6);
    EXPECT_NEAR(Vector3::Distance(r.vertices()[0], r.vertices()[1]), 0.2f, 1e-5);
    EXPECT_NEAR(Vector3::Distance(r.vertices()[2], r.vertices()[3]), 0.15f, 1e-5);
    EXPECT_NEAR(Vector3::Distance(r.vertices()[4], r.vertices()[5]), 0.1f, 1e-5);
    // Seen from -z the ribbon spreads along y, not towards the camera.
    EXPECT_NEAR(r.vertices()[0].z, 0, 1e-5);
    EXPECT_EQ(r.colors32()[0], Color32(255, 0, 0, 255));
    EXPECT_EQ(r.colors32()[5], Color32(0, 0, 255, 255));

    // Local space follows the object.
    line->useWorldSpace = false;
    line->transform().SetPosition({0, 3, 0});
    line->Collect(view, items);
    EXPECT_NEAR(line->ribbon().vertices()[0].y + line->ribbon().vertices()[1].y, 6, 1e-4);
    line->SetPositions({{0, 0, 0}});
    items.clear();
    line->Collect(view, items);
    EXPECT_TRUE(items.empty());
}

// Triangles of a .glb's first mesh whose corners turn clockwise around their
// normal, computed in the file's own right-handed space.
int CountInwardGltfTriangles(const std::string& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, file) || model.meshes.empty()) return -1;
    auto floats = [&](int accessor, int i, int n) {
        const auto& a = model.accessors[static_cast<size_t>(accessor)];
        const auto& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        const unsigned char* base =
            model.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
        size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(n) * 4;
        Vector3 out;
        std::memcpy(&out, base + stride * static_cast<size_t>(i), 12);
        return out;
    };
    int inward = 0;
    for (const auto& prim : model.meshes[0].primitives) {
        int P = prim.attributes.at("POSITION"), N = prim.attributes.at("NORMAL");
        const auto& ia = model.accessors[static_cast<size_t>(prim.indices)];
        const auto& iv = model.bufferViews[static_cast<size_t>(ia.bufferView)];
        const unsigned char* ib = model.buffers[static_cast<size_t>(iv.buffer)].data.data() +
                                  iv.byteOffset + ia.byteOffset;
        auto index = [&](size_t k) -> int {
            if (ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                uint16_t x;
                std::memcpy(&x, ib + 2 * k, 2);
                return x;
            }
            uint32_t x;
            std::memcpy(&x, ib + 4 * k, 4);
            return static_cast<int>(x);
        };
        for (size_t t = 0; t + 2 < ia.count; t += 3) {
            Vector3 a = floats(P, index(t), 3), b = floats(P, index(t + 1), 3),
                    c = floats(P, index(t + 2), 3), n = floats(N, index(t), 3);
            inward += Vector3::Dot(Vector3::Cross(b - a, c - a), n) <= 0;
        }
    }
    return inward;
}

struct FigureFixture : ::testing::Test {
    void SetUp() override {
        Assets::Clear();
        Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        RegisterRenderModule();
    }
};

TEST_F(FigureFixture, GlbLoaderReadsSkinColoursAndBindPosesInEngineSpace) {
    auto mesh = Assets::Load<Mesh>("scenes/render_test_figure");
    ASSERT_NE(mesh, nullptr);
    const std::vector<std::string> names = {"Hips",     "Spine",   "Head",    "LeftArm",
                                            "RightArm", "LeftLeg", "RightLeg"};
    EXPECT_EQ(mesh->boneNames, names);
    ASSERT_EQ(mesh->bindposes().size(), 7u);
    ASSERT_EQ(mesh->boneWeights().size(), mesh->vertices().size());
    ASSERT_EQ(mesh->colors32().size(), mesh->vertices().size());
    // The left arm is on -x here, as modelled, and painted blue; its bind
    // pose undoes the bone's rest position.
    int leftArmVerts = 0;
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        if (mesh->boneWeights()[i].boneIndex0 != 3) continue;
        ++leftArmVerts;
        EXPECT_LT(mesh->vertices()[i].x, -0.29f);
        EXPECT_EQ(mesh->colors32()[i], Color32(0, 0, 230, 255));
        EXPECT_FLOAT_EQ(mesh->boneWeights()[i].weight0, 1);
    }
    EXPECT_EQ(leftArmVerts, 24);
    Vector3 restLeftArm = mesh->bindposes()[3].inverse().GetPosition();
    EXPECT_NEAR(Vector3::Distance(restLeftArm, {-0.3f, 1.55f, 0}), 0, 1e-5);
    // Faces point outwards on both sides of the conversion: in the file by
    // glTF's rule (read here straight from the file), and after loading by
    // this engine's (face normals from the winding agree with the normals).
    // The figure's own writer and the loader must not cancel each other out,
    // so a model written by another tool is checked as well when present.
    for (const char* name : {"scenes/render_test_figure", "Characters/Human"}) {
        std::string file = std::string(ZK_SOURCE_DIR) + "/assets/" + name + ".glb";
        if (!std::filesystem::exists(file)) continue;
        EXPECT_EQ(CountInwardGltfTriangles(file), 0) << name;
        auto loaded = LoadGlbMesh(file, name);
        ASSERT_NE(loaded, nullptr);
        Mesh check(*loaded);
        check.RecalculateNormals();
        int inward = 0;
        for (int i = 0; i < loaded->vertexCount(); ++i)
            inward += Vector3::Dot(check.normals()[i], loaded->normals()[i]) <= 0;
        EXPECT_EQ(inward, 0) << name;
    }

    EXPECT_EQ(Assets::Load<Mesh>("scenes/no_such_mesh"), nullptr);
    EXPECT_NE(Assets::Load<Mesh>("Builtin/Cube"), nullptr);
}

TEST_F(FigureFixture, BakeMeshFollowsBonesAndRebindingWeights) {
    World world;
    GameObject* root = world.CreateGameObject("Figure");
    root->transform().SetPosition({5, 0, 0});
    auto mesh = Assets::Load<Mesh>("scenes/render_test_figure");
    ASSERT_NE(mesh, nullptr);
    std::vector<Ref<Transform>> bones;
    for (size_t i = 0; i < mesh->boneNames.size(); ++i) {
        GameObject* b = world.CreateGameObject(mesh->boneNames[i], &root->transform());
        b->transform().SetLocalPosition(mesh->bindposes()[i].inverse().GetPosition());
        bones.emplace_back(&b->transform());
    }
    auto* smr =
        world.CreateGameObject("Body", &root->transform())->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(mesh->Clone());
    EXPECT_TRUE(smr->BindBonesByName(root->transform()));
    ASSERT_EQ(smr->bones().size(), 7u);
    EXPECT_EQ(smr->bones()[3].get(), bones[3].get());

    // At rest the baked mesh is the modelled one.
    Mesh baked;
    smr->BakeMesh(baked);
    for (int i = 0; i < mesh->vertexCount(); ++i)
        ASSERT_NEAR(Vector3::Distance(baked.vertices()[i], mesh->vertices()[i]), 0, 1e-4) << i;

    // Raising the left arm moves only its vertices, above the shoulder.
    bones[3]->SetLocalRotation(Quaternion::Euler(0, 0, -90));
    smr->BakeMesh(baked);
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        bool arm = mesh->boneWeights()[i].boneIndex0 == 3;
        float moved = Vector3::Distance(baked.vertices()[i], mesh->vertices()[i]);
        if (arm)
            EXPECT_GT(baked.vertices()[i].y, 1.45f) << i;
        else
            EXPECT_NEAR(moved, 0, 1e-4) << i;
    }

    // Rebinding the arm's vertices to the spine puts them back (the body
    // split does this on a private copy).
    auto weights = smr->sharedMesh()->boneWeights();
    uint64_t before = smr->sharedMesh()->skinVersion();
    for (auto& w : weights)
        if (w.boneIndex0 == 3) w.boneIndex0 = 1;
    smr->sharedMesh()->SetBoneWeights(weights);
    EXPECT_NE(smr->sharedMesh()->skinVersion(), before);
    smr->BakeMesh(baked);
    for (int i = 0; i < mesh->vertexCount(); ++i)
        EXPECT_NEAR(Vector3::Distance(baked.vertices()[i], mesh->vertices()[i]), 0, 1e-4) << i;
    // The shared asset was not touched.
    int stillArm = 0;
    for (const BoneWeight& w : mesh->boneWeights()) stillArm += w.boneIndex0 == 3;
    EXPECT_EQ(stillArm, 24);

    // Fixed bounds are relative to the root bone.
    smr->SetRootBone(bones[0].get());
    smr->SetLocalBounds(Bounds({0, 0, 0}, {2, 2, 2}));
    EXPECT_NEAR(Vector3::Distance(smr->bounds().center, {5, 1, 0}), 0, 1e-4);
}

TEST_F(FigureFixture, GlbHierarchyBuildsBonesAndABoundSkinnedRendererThatCopiesCleanly) {
    auto tree =
        LoadGlbHierarchy(std::string(ZK_SOURCE_DIR) + "/assets/scenes/render_test_figure.glb",
                         "scenes/render_test_figure");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->name(), "render_test_figure");  // two roots: the skeleton and the body
    Transform* leftArm = tree->transform().Find("Hips/Spine/LeftArm");
    ASSERT_NE(leftArm, nullptr);
    EXPECT_NEAR(Vector3::Distance(leftArm->position(), {-0.3f, 1.55f, 0}), 0, 1e-5);
    auto* smr = tree->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(smr, nullptr);
    EXPECT_EQ(smr->gameObject().name(), "Body");
    ASSERT_EQ(smr->bones().size(), 7u);
    EXPECT_EQ(smr->bones()[3].get(), leftArm);
    EXPECT_EQ(smr->rootBone(), tree->transform().Find("Hips"));
    ASSERT_EQ(smr->materialCount(), 1);
    EXPECT_TRUE(smr->sharedMaterial()->shader()->vertexColors);

    // A copy in a world draws with its own bones.
    World world;
    GameObject* copy = world.Instantiate(*tree);
    auto* copied = copy->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->bones()[3].get(), copy->transform().Find("Hips/Spine/LeftArm"));
    Mesh baked;
    copied->BakeMesh(baked);
    const Mesh& rest = *copied->sharedMesh();
    for (int i = 0; i < rest.vertexCount(); ++i)
        ASSERT_NEAR(Vector3::Distance(baked.vertices()[i], rest.vertices()[i]), 0, 1e-4) << i;

    // A rig written by another tool, with rotated joints: the mirrored node
    // poses must agree with the mirrored bind matrices, so the unposed
    // skeleton reproduces the modelled mesh.
    std::string human = std::string(ZK_SOURCE_DIR) + "/assets/Characters/Human.glb";
    if (!std::filesystem::exists(human)) return;
    auto rig = LoadGlbHierarchy(human, "Characters/Human");
    ASSERT_NE(rig, nullptr);
    auto* body = rig->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    body->BakeMesh(baked);
    float worst = 0;
    for (int i = 0; i < baked.vertexCount(); ++i)
        worst = std::max(worst,
                         Vector3::Distance(baked.vertices()[i], body->sharedMesh()->vertices()[i]));
    EXPECT_LT(worst, 1e-4f);
}

TEST(MaterialLoader, ReadsColoursTexturesAndFallsBackOnUnknownShader) {
    Json doc = Json::parse(R"({
        "shader": "No/Such", "color": [0.5, 0.25, 1], "emissionColor": [1, 0, 0, 1],
        "mainTextureOffset": [0.5, 0], "renderQueue": 3100,
        "floats": {"_SoftParticlesEnabled": 1}, "colors": {"_SkyTint": [0, 1, 0, 1]}
    })");
    auto m = LoadMaterialJson(doc, "Materials/Test");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), Shader::Default());
    EXPECT_EQ(m->color(), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(m->emissionColor(), Color::red());
    EXPECT_EQ(m->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(m->renderQueue(), 3100);
    EXPECT_FLOAT_EQ(m->GetFloat("_SoftParticlesEnabled"), 1);
    EXPECT_EQ(m->GetColor("_SkyTint"), Color::green());
    EXPECT_EQ(LoadMaterialJson(Json::array(), "Materials/Bad"), nullptr);
}

// A stale or misspelt shader name would quietly fall back to opaque lit (blood
// drawn as solid boxes): every material asset must name a shader we have.
TEST(MaterialLoader, EveryMaterialAssetNamesAKnownShader) {
    namespace fs = std::filesystem;
    int checked = 0;
    for (const auto& e : fs::directory_iterator(std::string(ZK_SOURCE_DIR) + "/assets/Materials")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        Json doc = Json::parse(in, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << e.path();
        ASSERT_TRUE(doc.contains("shader") && doc["shader"].is_string()) << e.path();
        EXPECT_NE(Shader::Find(doc["shader"].get<std::string>()), nullptr)
            << e.path() << ": " << doc["shader"];
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

TEST(Bounds, TransformedBoxContainsTransformedCorners) {
    Bounds b({1, 0, 0}, {2, 1, 4});
    Matrix4x4 m = Matrix4x4::TRS({0, 3, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Bounds t = b.Transformed(m);
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) {
                Vector3 corner = b.center + Vector3::Scale(b.extents, {x, y, z});
                Bounds grown = t;
                grown.Expand(1e-4f);
                EXPECT_TRUE(grown.Contains(m.MultiplyPoint3x4(corner)));
            }
    EXPECT_NEAR(t.size().x, 8, 1e-4);  // the 4 m side turned onto x, doubled
}

}  // namespace
}  // namespace zk
