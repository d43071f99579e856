// Frame time of the renderer on software GL: ten skinned characters (about
// 5k vertices and 13 bones each, bones moving every frame) on a floor, lit
// by a shadow-casting sun, at 540x960 and 1080x1920 (and once without
// shadows, for their cost). Each iteration draws a whole frame and waits for
// the GL to finish it. Run a Release build on an otherwise idle machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace zk {
namespace {

// One body part: a bone and the stretched sphere around it. The position is measured from the
// character's root, not from the parent bone.
struct Part {
    const char* bone;
    int parent;
    Vector3 position;  // rest, metres
    Vector3 scale;     // of a unit sphere
};
// Order is a contract. A parent must come before its children, since Build looks up bones already
// made; parent numbers are row indices, so LeftLowerArm's 3 is LeftUpperArm; and Animate picks
// rows 1, 3, 5, 7 and 9 by number.
const Part kParts[] = {
    {"Hips", -1, {0, 1.0f, 0}, {0.34f, 0.22f, 0.22f}},
    {"Spine", 0, {0, 1.25f, 0}, {0.36f, 0.34f, 0.22f}},
    {"Head", 1, {0, 1.7f, 0}, {0.24f, 0.26f, 0.24f}},
    {"LeftUpperArm", 1, {-0.35f, 1.45f, 0}, {0.3f, 0.1f, 0.1f}},
    {"LeftLowerArm", 3, {-0.65f, 1.45f, 0}, {0.28f, 0.09f, 0.09f}},
    {"RightUpperArm", 1, {0.35f, 1.45f, 0}, {0.3f, 0.1f, 0.1f}},
    {"RightLowerArm", 5, {0.65f, 1.45f, 0}, {0.28f, 0.09f, 0.09f}},
    {"LeftUpperLeg", 0, {-0.12f, 0.75f, 0}, {0.13f, 0.3f, 0.13f}},
    {"LeftLowerLeg", 7, {-0.12f, 0.3f, 0}, {0.11f, 0.3f, 0.11f}},
    {"RightUpperLeg", 0, {0.12f, 0.75f, 0}, {0.13f, 0.3f, 0.13f}},
    {"RightLowerLeg", 9, {0.12f, 0.3f, 0}, {0.11f, 0.3f, 0.11f}},
    {"Sword", 6, {1.0f, 1.45f, 0}, {0.5f, 0.04f, 0.06f}},
    {"Chest", 1, {0, 1.45f, 0.05f}, {0.3f, 0.2f, 0.2f}},
};
constexpr int kParts_ = static_cast<int>(std::size(kParts));

// Merges one sphere per table row into a single skinned mesh, placed in the rest pose, with one
// bind pose per row in the same order.
std::shared_ptr<Mesh> CharacterMesh() {
    auto sphere = Primitives::Sphere(1.0f, 28, 14);
    std::vector<Vector3> pos, nor;
    std::vector<Color32> col;
    std::vector<BoneWeight> weights;
    std::vector<uint32_t> idx;
    std::vector<Matrix4x4> bind;
    for (int b = 0; b < kParts_; ++b) {
        const Part& p = kParts[b];
        // Where this part's vertices begin. The sphere's own indices start at 0, so they are
        // shifted by this much when appended below.
        uint32_t base = static_cast<uint32_t>(pos.size());
        for (int i = 0; i < sphere->vertexCount(); ++i) {
            pos.push_back(p.position + Vector3::Scale(sphere->vertices()[i], p.scale));
            nor.push_back(sphere->normals()[i]);
            // Red tells the parts apart and wraps at 256: row 6 gives 240, row 7 gives 280 - 256 =
            // 24.
            col.emplace_back(static_cast<uint8_t>(40 * b), 200, 120, 255);
            BoneWeight w;
            // Each vertex follows its own bone for 0.8 and the parent for 0.2, so skinning has two
            // bones to blend. The root has no parent and names itself twice, which keeps the
            // weights' sum at 1.
            w.boneIndex0 = b;
            w.weight0 = 0.8f;
            w.boneIndex1 = p.parent < 0 ? b : p.parent;
            w.weight1 = 0.2f;
            weights.push_back(w);
        }
        for (uint32_t i : sphere->GetTriangles(0)) idx.push_back(base + i);
        // Takes a rest-pose vertex into its bone's space: a point at the Head's centre, y = 1.7,
        // goes to y = 0. With the bone at rest the two transforms cancel and the mesh keeps its
        // shape.
        bind.push_back(Matrix4x4::Translate(p.position).inverse());
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(pos);
    mesh->SetNormals(nor);
    mesh->SetColors32(col);
    mesh->SetTriangles(idx);
    mesh->SetBoneWeights(weights);
    mesh->SetBindposes(bind);
    return mesh;
}

// Window, world and ten characters shared by the benchmarks here. The window is declared before
// the world, so the world, whose render system was given the window, is destroyed first. The
// render and skeleton pointers do not own what they point to.
struct BenchScene {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    RenderSystem* render = nullptr;
    std::vector<std::vector<Transform*>> skeletons;
    int vertices = 0;

    // Returns false when there is no window or the renderer is not ready. The scene is then
    // incomplete, so callers must skip the run without drawing.
    bool Build(int width, int height, bool shadows = true) {
        WindowConfig config;
        config.headless = true;
        config.width = width;
        config.height = height;
        window = Window::Create(config);
        if (!window) return false;
        Screen::SetNativeSize(width, height);
        Screen::ResetResolution();
        world = std::make_unique<World>();
        world->MakeActive();
        render = world->AddSystem<RenderSystem>(window.get());
        if (!render->ready()) return false;

        GameObject* cam = world->CreateGameObject("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 6, -9});
        cam->transform().SetRotation(Quaternion::Euler(30, 0, 0));
        cam->AddComponent<Camera>()->fieldOfView = 60;
        GameObject* sun = world->CreateGameObject("Sun");
        sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
        Light* light = sun->AddComponent<Light>();
        light->shadows = shadows ? LightShadows::Soft : LightShadows::None;

        auto lit = std::make_shared<Material>(Shader::Find("Lit"));
        auto vc = std::make_shared<Material>(Shader::Find("Lit/VertexColor"));
        GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetLocalScale({3, 1, 3});
        floor->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Plane(10, 10));
        floor->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);

        auto mesh = CharacterMesh();
        vertices = mesh->vertexCount();
        // Two rows of five, 2 apart in x and 3 apart in z: character 7 has column 2 and row 1, so
        // it stands at x = 0, z = 3.
        for (int c = 0; c < 10; ++c) {
            GameObject* root = world->CreateGameObject("Character");
            root->transform().SetPosition(
                {static_cast<float>(c % 5) * 2 - 4, 0, static_cast<float>(c / 5) * 3});
            std::vector<Transform*> bones;
            std::vector<Ref<Transform>> refs;
            for (int b = 0; b < kParts_; ++b) {
                const Part& p = kParts[b];
                Transform* parent = p.parent < 0 ? &root->transform() : bones[p.parent];
                Vector3 parentPos = p.parent < 0 ? Vector3::zero() : kParts[p.parent].position;
                GameObject* bone = world->CreateGameObject(p.bone, parent);
                // Table positions are relative to the root, so the parent's is subtracted:
                // LeftLowerArm gets -0.65 + 0.35 = -0.3 in x. Plain subtraction suffices because
                // no bone is rotated at rest.
                bone->transform().SetLocalPosition(p.position - parentPos);
                bones.push_back(&bone->transform());
                refs.emplace_back(&bone->transform());
            }
            auto* smr = world->CreateGameObject("Body", &root->transform())
                            ->AddComponent<SkinnedMeshRenderer>();
            smr->SetSharedMesh(mesh->Clone());  // each body owns its copy, as after a cut
            // The order must match the bone indices in the mesh's weights; both follow the table.
            smr->SetBones(refs);
            smr->SetSharedMaterial(vc);
            skeletons.push_back(bones);
        }
        return true;
    }

    // Poses each skeleton for time t in seconds. The phase is shifted by one radian per character,
    // so they do not move in step. Turning five bones is enough to move all but the hips, as the
    // others hang below them: the spine alone carries head, chest, arms and sword.
    void Animate(float t) {
        for (size_t c = 0; c < skeletons.size(); ++c) {
            float phase = t * 3 + static_cast<float>(c);
            auto& b = skeletons[c];
            b[3]->SetLocalRotation(Quaternion::Euler(0, 0, 40 * std::sin(phase)));
            b[5]->SetLocalRotation(Quaternion::Euler(0, 0, -40 * std::sin(phase)));
            b[7]->SetLocalRotation(Quaternion::Euler(30 * std::sin(phase), 0, 0));
            b[9]->SetLocalRotation(Quaternion::Euler(-30 * std::sin(phase), 0, 0));
            b[1]->SetLocalRotation(Quaternion::Euler(0, 20 * std::sin(phase * 0.5f), 0));
        }
    }
};

// Arguments in order: width, height, shadows, skin once, and an index from 0 to 2 into the
// antialiasing table below.
void BM_TenSkinnedCharacters(benchmark::State& state) {
    BenchScene scene;
    if (!scene.Build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     state.range(2) != 0)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    scene.render->device()->SetSkinOnce(state.range(3) != 0);
    using AntiAliasing = RenderSystem::AntiAliasing;
    const AntiAliasing aa[] = {AntiAliasing::Off, AntiAliasing::EdgeFilter,
                               AntiAliasing::Multisample4};
    scene.render->SetAntiAliasing(aa[state.range(4)]);
    float t = 0;
    for (auto _ : state) {
        // Time advances by a fixed 1/60 s per frame however long drawing took, so a slow
        // configuration goes through the same poses as a fast one.
        scene.Animate(t += 1.0f / 60);
        scene.render->RenderFrame();
        // GL may only queue the commands; without waiting here the timer could miss much of the
        // drawing.
        glFinish();
    }
    const RenderStats& s = scene.render->device()->stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["tris"] = s.triangles;
    state.counters["verts/char"] = scene.vertices;
    // A rate counter is divided by the measured time, which is wall time here because of
    // UseRealTime.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The first row is the baseline. The next two change only the antialiasing, the fourth doubles
// both sides for four times the pixels, the fifth drops the shadows and the last turns skin once
// off. Wall time is used because CPU time by default covers only the main thread, not any threads
// a software GL draws with.
BENCHMARK(BM_TenSkinnedCharacters)
    ->ArgNames({"w", "h", "shadows", "skinOnce", "aa"})  // aa: off, edge filter, 4x multisample
    ->Args({540, 960, 1, 1, 1})
    ->Args({540, 960, 1, 1, 0})
    ->Args({540, 960, 1, 1, 2})
    ->Args({1080, 1920, 1, 1, 1})
    ->Args({540, 960, 0, 1, 1})
    ->Args({540, 960, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Many small draws: the wave level's 21 x 21 blocks, each its own renderer.
void BM_FourHundredFortyOneBlocks(benchmark::State& state) {
    // The blocks are added to the full scene, so the time and the draw count include the floor and
    // the ten characters, which keep moving.
    BenchScene scene;
    if (!scene.Build(540, 960)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    auto cube = Primitives::Cube();
    auto mat = std::make_shared<Material>(Shader::Find("Lit"));
    // From -10 to 10 is 21 values each way, 441 blocks, with centres from -15 to 15. They share
    // one mesh and one material, but each has its own object and renderer.
    for (int i = -10; i <= 10; ++i)
        for (int j = -10; j <= 10; ++j) {
            GameObject* block = scene.world->CreateGameObject("Block");
            block->transform().SetPosition({1.5f * i, -0.7f, 1.5f * j});
            block->transform().SetLocalScale({1.425f, 1.425f, 1.425f});
            block->AddComponent<MeshFilter>()->SetSharedMesh(cube);
            block->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        }
    float t = 0;
    for (auto _ : state) {
        scene.Animate(t += 1.0f / 60);
        scene.render->RenderFrame();
        glFinish();
    }
    state.counters["draws"] = scene.render->device()->stats().drawCalls;
}
BENCHMARK(BM_FourHundredFortyOneBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times fetching a finished frame and writing it as an image, without the drawing.
void BM_ReadBackAndPng(benchmark::State& state) {
    BenchScene scene;
    if (!scene.Build(540, 960)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // Drawn once outside the timed loop, so that there is a last frame to save.
    scene.render->RenderFrame();
    std::string path = "/tmp/zk_bench_render_frame.png";
    // Each iteration writes to the same path, so at most one file is left to remove afterwards.
    for (auto _ : state) benchmark::DoNotOptimize(scene.render->SaveLastFrame(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadBackAndPng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
