// chargen_preview: draws the generated character through the engine's own
// glb loader and renderer, headless, to PNG files for looking at.
//   chargen_preview ASSETDIR OUTDIR
//   chargen_preview ASSETDIR OUTDIR gorilla   gorilla.png: the gorilla's bind
//                                             pose, front, side and back
// Writes bind.png (front, side and back in the bind pose), face.png (the head
// close up, lids half open) and pose.png (a
// swing pose: knees and elbows bent, the sword in the right hand, the eyes on
// the head, lids half open) and cut.png (head, left arm and right shin cut
// off by the game's rebinding and pulled away, showing the tears). With CHARGEN_PREVIEW_AS_LOADED
// set, meshes the loader turned inside out are drawn that way instead of being corrected.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/AssetLoaders.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Skinning.h"
#include "tools/chargen/gen/HumanRig.h"

namespace {

using namespace zk;
using chargen::RigBone;

// Sets up a camera at `eye` looking toward `lookAt`; the two must differ or there is no direction
// to look in. The view keeps a bare pointer to `target`, which has to outlive it.
ViewData MakeView(RenderTexture& target, const Vector3& eye, const Vector3& lookAt) {
    ViewData v;
    const Quaternion rot = Quaternion::LookRotation(lookAt - eye);
    // The inverse of the camera's placement puts points in front of it at positive z, and the
    // scale then flips that axis for a projection that looks down -z. A point 2 units ahead goes
    // from z = 2 to z = -2.
    v.view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(eye, rot, Vector3::one()).inverse();
    v.aspect = float(target.width()) / float(target.height());
    v.fovY = 35;
    v.nearClip = 0.1f;
    v.farClip = 50;
    v.projection = Matrix4x4::Perspective(v.fovY, v.aspect, v.nearClip, v.farClip);
    v.position = eye;
    v.width = target.width();
    v.height = target.height();
    v.clear = ClearMode::SolidColor;
    v.background = Color(0.55f, 0.62f, 0.70f, 1);
    v.target = &target;
    return v;
}

// Adds up the signed volumes of the tetrahedra between the origin and each triangle. For a closed
// mesh the parts outside the surface cancel, so the origin's place does not matter and the sign
// tells which way the faces wind. The triangle (1,0,0), (0,1,0), (0,0,1) adds 1/6; with its last
// two corners swapped it adds -1/6.
double SignedVolume(const Mesh& mesh) {
    const auto& p = mesh.vertices();
    const auto t = mesh.triangles();
    double v = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        v += double(Vector3::Dot(p[t[i]], Vector3::Cross(p[t[i + 1]], p[t[i + 2]])));
    }
    return v / 6;
}

// The loader is expected to turn the file's faces outward; warn (and fix
// for the picture) when it does not.
void CheckOutward(Mesh& mesh, const char* what) {
    // A total of zero passes as well, so an empty mesh gives no warning.
    if (SignedVolume(mesh) >= 0) return;
    std::fprintf(stderr, "chargen_preview: %s loads inside out (faces point inward)\n", what);
    if (std::getenv("CHARGEN_PREVIEW_AS_LOADED")) return;
    // Swapping two corners of a triangle reverses its winding. This goes submesh by submesh so
    // each keeps its own triangles and material, and the stored normals are left alone.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        auto tri = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < tri.size(); i += 3) std::swap(tri[i + 1], tri[i + 2]);
        mesh.SetTriangles(std::move(tri), s, false);
    }
}

Vector3 Position(const Matrix4x4& m) {
    return m.GetPosition();
}

// Holds one pose of the whole skeleton. The index is the rig's bone index, which the skinning
// palette and the prop placement rely on.
struct Pose {
    std::vector<Matrix4x4> world;  ///< per rig bone
};

// World matrices of the rig with extra local turns (degrees about the bone's
// own x, y, z) per bone.
Pose PoseRig(const std::vector<RigBone>& rig, const std::vector<Vector3>& turns) {
    // `turns` needs one entry per rig bone, with zero leaving the bone in its bind pose. Parents
    // must come before children in the rig, because each bone multiplies onto its parent's
    // finished matrix.
    Pose pose;
    pose.world.resize(rig.size());
    for (size_t i = 0; i < rig.size(); ++i) {
        const RigBone& b = rig[i];
        Vector3 localPos = b.position;
        Quaternion localRot = b.rotation;
        // Takes the bind pose relative to the parent, also in its bind pose, so that turning the
        // parent later carries this bone along.
        if (b.parent >= 0) {
            const Quaternion inv = Quaternion::Inverse(rig[b.parent].rotation);
            localPos = inv * (b.position - rig[b.parent].position);
            localRot = inv * b.rotation;
        }
        const Vector3 t = turns[i];
        // Multiplying on the right makes the turns act in the bone's own frame. Applied to a
        // point, the z turn comes first, then x, then y.
        localRot = localRot * Quaternion::AngleAxis(t.y, Vector3::up()) *
                   Quaternion::AngleAxis(t.x, Vector3::right()) *
                   Quaternion::AngleAxis(t.z, Vector3::forward());
        const Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, Vector3::one());
        pose.world[i] = b.parent >= 0 ? pose.world[b.parent] * local : local;
    }
    return pose;
}

// The gorilla in its bind pose (its stance), skin and wound caps.
int ShootGorilla(RenderDevice& device, const std::filesystem::path& assets,
                 const std::filesystem::path& out) {
    auto body = LoadGlbMesh(assets / "Gorilla.glb", "Gorilla");
    if (!body) return 1;
    CheckOutward(*body, "Gorilla.glb");
    auto fur = std::make_shared<Material>(Shader::Find("Lit"));
    fur->SetColor({0.16f, 0.15f, 0.15f, 1});
    auto wound = std::make_shared<Material>(Shader::Find("Lit"));
    wound->SetColor({0.55f, 0.06f, 0.07f, 1});
    auto ground = std::make_shared<Material>(Shader::Find("Lit"));
    ground->SetColor({0.45f, 0.50f, 0.42f, 1});
    auto floor = Primitives::Plane(20);
    EnvironmentData env;
    env.ambientMode = AmbientMode::Flat;
    env.ambientSky = Color(0.35f, 0.35f, 0.38f);
    env.sun.enabled = true;
    env.sun.direction = Vector3(0.4f, -1.0f, -0.6f).normalized();
    env.sun.intensity = 1.0f;
    // Draw items hold bare pointers, so the meshes and materials above must stay alive until the
    // last view is rendered. No bones are set on the body, which is why it appears in its bind
    // pose.
    std::vector<DrawItem> items;
    for (int s = 0; s < body->subMeshCount(); ++s) {
        DrawItem b;
        b.mesh = body.get();
        b.submesh = s;
        // Submesh 0 is the skin; every later submesh is drawn as wound.
        b.material = s == 0 ? fur.get() : wound.get();
        items.push_back(b);
    }
    DrawItem f;
    f.mesh = floor.get();
    f.material = ground.get();
    items.push_back(f);
    const int w = 360, h = 640;
    const Vector3 at(0, 0.8f, 0);
    const Vector3 eyes[3] = {{0.8f, 1.6f, 4.0f}, {4.2f, 1.3f, 0.2f}, {-1.5f, 2.0f, -3.8f}};
    // One image holds the three views side by side, 1080 by 640 pixels.
    Image sheet;
    sheet.width = w * 3;
    sheet.height = h;
    sheet.pixels.resize(size_t(sheet.width) * h);
    for (int k = 0; k < 3; ++k) {
        RenderTexture target(w, h);
        device.BeginFrame();
        device.RenderView(MakeView(target, eyes[k], at), env, items);
        const Image view = target.ReadPixels();
        // View k starts k * 360 pixels into each row of the sheet. Pixel (5, 2) of view 1 goes to
        // 2 * 1080 + 360 + 5 = 2525.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sheet.pixels[size_t(y) * sheet.width + k * w + x] = view.at(x, y);
    }
    const bool ok = WritePng((out / "gorilla.png").string(), sheet);
    std::printf("chargen_preview: %s gorilla.png\n", ok ? "wrote" : "could not write");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before the general argument count, which would reject the extra word. Any other
    // fourth argument falls through to the usage message.
    if (argc == 4 && std::string(argv[3]) == "gorilla") {
        const std::filesystem::path assets(argv[1]), out(argv[2]);
        std::filesystem::create_directories(out);
        // The window is there for the device to start on. The pictures are drawn into render
        // textures of their own size, so its 64 by 64 pixels do not limit them.
        WindowConfig config;
        config.headless = true;
        config.width = 64;
        config.height = 64;
        auto window = Window::Create(config);
        if (!window) return 1;
        RenderDevice device;
        if (!device.Initialize()) return 1;
        return ShootGorilla(device, assets, out);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: chargen_preview ASSETDIR OUTDIR\n");
        return 2;
    }
    const std::filesystem::path assets(argv[1]), out(argv[2]);
    std::filesystem::create_directories(out);
    WindowConfig config;
    config.headless = true;
    config.width = 64;
    config.height = 64;
    auto window = Window::Create(config);
    if (!window) return 1;
    RenderDevice device;
    if (!device.Initialize()) return 1;

    auto body = LoadGlbMesh(assets / "Human.glb", "Human");
    auto sword = LoadGlbMesh(assets / "Sword.glb", "Sword");
    std::shared_ptr<Mesh> eyeParts[4] = {LoadGlbMesh(assets / "Eyeball.glb", "Eyeball"),
                                         LoadGlbMesh(assets / "EyePupil.glb", "EyePupil"),
                                         LoadGlbMesh(assets / "EyelidUp.glb", "EyelidUp"),
                                         LoadGlbMesh(assets / "EyelidDown.glb", "EyelidDown")};
    // Every mesh is needed, and the checks below dereference them all, so one failed load ends the
    // run.
    if (!body || !sword || !eyeParts[0] || !eyeParts[1] || !eyeParts[2] || !eyeParts[3]) return 1;
    CheckOutward(*body, "Human.glb");
    CheckOutward(*sword, "Sword.glb");
    for (auto& part : eyeParts) CheckOutward(*part, part->name.c_str());

    const auto lit = [](const Color& c) {
        auto m = std::make_shared<Material>(Shader::Find("Lit"));
        m->SetColor(c);
        return m;
    };
    auto skin = lit({0.85f, 0.55f, 0.25f, 1});
    auto steel = lit({0.80f, 0.82f, 0.86f, 1});
    auto hilt = lit({0.36f, 0.22f, 0.12f, 1});
    auto white = lit({0.97f, 0.97f, 0.95f, 1});
    auto black = lit({0.03f, 0.03f, 0.04f, 1});
    auto ground = lit({0.45f, 0.50f, 0.42f, 1});
    auto wound = lit({0.55f, 0.06f, 0.07f, 1});
    auto floor = Primitives::Plane(20);

    EnvironmentData env;
    env.ambientMode = AmbientMode::Flat;
    env.ambientSky = Color(0.35f, 0.35f, 0.38f);
    env.sun.enabled = true;
    env.sun.direction = Vector3(0.4f, -1.0f, -0.6f).normalized();
    env.sun.intensity = 1.0f;

    const std::vector<RigBone> rig = chargen::BuildHumanRig();
    // Builds the draw list for one pose: body, floor and, if asked, the sword and both eyes. The
    // items point into the static storage below, so a list is valid only until the next call and
    // must be rendered before then.
    const auto draw = [&](const Pose& pose, float lidOpen, bool withProps) {
        std::vector<DrawItem> items;
        // Static because the items keep palette.data() after this lambda returns; a local vector
        // would leave them pointing at freed memory.
        static std::vector<Matrix4x4> palette;
        palette.assign(rig.size(), Matrix4x4());
        // The bind pose matrix takes a vertex from mesh space into the bone's space, and the
        // bone's world matrix brings it back out in the new pose. This needs the mesh's bones in
        // the same order as the rig.
        for (size_t i = 0; i < rig.size(); ++i) palette[i] = pose.world[i] * body->bindposes()[i];
        // GPU skinning as the game draws; with CHARGEN_PREVIEW_CPU set, the
        // engine's CPU skinning instead (to tell a skinning fault from an
        // asset fault).
        std::vector<Vector3> positions, normals;
        SkinVertices(*body, palette, positions, normals);
        // Kept static for the same reason as the palette: on the CPU path the items point at this
        // mesh after the lambda has returned.
        static std::shared_ptr<Mesh> posed;
        posed = std::make_shared<Mesh>(*body);
        posed->SetVertices(std::move(positions));
        posed->SetNormals(std::move(normals));
        posed->RecalculateBounds();
        const bool gpu = std::getenv("CHARGEN_PREVIEW_CPU") == nullptr;
        for (int s = 0; s < body->subMeshCount(); ++s) {
            DrawItem b;
            b.mesh = gpu ? body.get() : posed.get();
            b.submesh = s;
            b.material = s == 0 ? skin.get() : wound.get();
            // Only the unposed mesh gets the palette. The CPU copy already holds posed vertices,
            // and bones on it would apply the pose twice.
            if (gpu) {
                b.bones = palette.data();
                b.boneCount = int(palette.size());
            }
            items.push_back(b);
        }
        DrawItem f;
        f.mesh = floor.get();
        f.material = ground.get();
        items.push_back(f);
        if (withProps) {
            // Grip in the fist, blade along the hand's +z.
            const Matrix4x4 hand =
                pose.world[chargen::kRightHand] * Matrix4x4::Translate({0.005f, 0.055f, 0.0f});
            // The sword has two submeshes, blade first and hilt second, both placed by the same
            // hand matrix.
            for (int s = 0; s < 2; ++s) {
                DrawItem w;
                w.mesh = sword.get();
                w.submesh = s;
                w.material = s == 0 ? steel.get() : hilt.get();
                w.model = hand;
                items.push_back(w);
            }
            // Mirrors one set of eye parts to x = -0.05 and x = 0.05 in the head's space.
            for (float side : {-1.0f, 1.0f}) {
                const Matrix4x4 root =
                    pose.world[chargen::kHead] * Matrix4x4::Translate({side * 0.05f, 0.15f, 0.1f});
                // The rest turn of -90 degrees about x maps local -y to the head's +z. The pupil's
                // shift of -0.0385 along y, applied inside that turn, therefore moves it forward
                // out of the head.
                const Matrix4x4 rest = Matrix4x4::Rotate(Quaternion::Euler(-90, 0, 0));
                // The lids swing by the same angle in opposite directions from the rest turn. A
                // `lidOpen` of 55 puts them at -145 and -35 degrees, 110 degrees apart, and 0
                // brings them together. The order here matches `eyeParts` and `mats`.
                const Matrix4x4 parts[4] = {
                    root * rest, root * rest * Matrix4x4::Translate({0, -0.0385f, 0}),
                    root * Matrix4x4::Rotate(Quaternion::Euler(-90 - lidOpen, 0, 0)),
                    root * Matrix4x4::Rotate(Quaternion::Euler(-90 + lidOpen, 0, 0))};
                Material* mats[4] = {white.get(), black.get(), skin.get(), skin.get()};
                for (int k = 0; k < 4; ++k) {
                    DrawItem e;
                    e.mesh = eyeParts[k].get();
                    e.material = mats[k];
                    e.model = parts[k];
                    items.push_back(e);
                }
            }
        }
        return items;
    };

    const int w = 360, h = 640;
    const auto shoot = [&](const Pose& pose, float lid, const char* file, bool face = false) {
        // Front, side and back views side by side (or of the face).
        const Vector3 at = face ? Vector3(0, 1.68f, 0) : Vector3(0, 1.0f, 0);
        Vector3 eyes[3] = {{0.6f, 1.3f, 4.2f}, {4.2f, 1.3f, 0.3f}, {-1.5f, 1.6f, -4.0f}};
        // The face views look at a point higher up and stand about a metre away instead of about
        // four. The third looks down from above the head rather than from behind.
        if (face) {
            eyes[0] = {0.25f, 1.80f, 1.1f};
            eyes[1] = {1.1f, 1.75f, 0.4f};
            eyes[2] = {-0.2f, 2.6f, 0.6f};
        }
        Image sheet;
        sheet.width = w * 3;
        sheet.height = h;
        sheet.pixels.resize(size_t(sheet.width) * h);
        // The draw list is rebuilt for each view, and the view is read back before the next target
        // is made.
        for (int k = 0; k < 3; ++k) {
            RenderTexture target(w, h);
            device.BeginFrame();
            device.RenderView(MakeView(target, eyes[k], at), env, draw(pose, lid, true));
            const Image view = target.ReadPixels();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    sheet.pixels[size_t(y) * sheet.width + k * w + x] = view.at(x, y);
                }
            }
        }
        const bool ok = WritePng((out / file).string(), sheet);
        std::printf("chargen_preview: %s %s\n", ok ? "wrote" : "could not write", file);
    };
    // Zero turns for every bone, which PoseRig turns into the plain bind pose.
    std::vector<Vector3> none(rig.size());
    shoot(PoseRig(rig, none), 55, "bind.png");
    shoot(PoseRig(rig, none), 55, "face.png", true);

    // A swing: sword arm forward and up, off arm bent, a step forward.
    std::vector<Vector3> turns(rig.size());
    // Degrees about each bone's own x, y and z. Bones not listed keep their bind rotation relative
    // to their parent, yet still move with any turned bone above them.
    turns[chargen::kSpine] = {10, 0, 0};
    turns[chargen::kSpine1] = {8, 10, 0};
    turns[chargen::kHead] = {-5, -15, 0};
    turns[chargen::kRightArm] = {60, 0, -20};
    turns[chargen::kRightForeArm] = {40, 0, 0};
    turns[chargen::kLeftArm] = {20, 0, 60};
    turns[chargen::kLeftForeArm] = {100, 0, 0};
    turns[chargen::kLeftUpLeg] = {-50, 0, 0};
    turns[chargen::kLeftLeg] = {70, 0, 0};
    turns[chargen::kRightUpLeg] = {15, 0, 0};
    turns[chargen::kRightLeg] = {30, 0, 0};
    shoot(PoseRig(rig, turns), 70, "pose.png");

    // Three cuts as the game makes them (head, left upper arm, right shin):
    // rebind their regions, then pull the freed bones away from the body.
    struct Rebind {
        Color32 color;
        int from, to;
    };
    using namespace chargen;
    // Each row says that, on vertices of this colour, influence held by `from` passes to `to`. The
    // two sides of a cut have different colours, so at the neck 16 goes wholly over to the head
    // while 32 is handed to kSpine2.
    const Rebind calls[] = {
        {{16, 0, 0}, kNeck, kHead},
        {{16, 0, 0}, kSpine2, kHead},
        {{32, 0, 0}, kNeck, kSpine2},
        {{32, 0, 0}, kHead, kSpine2},
        {{0, 16, 0}, kSpine1, kLeftArm},
        {{0, 16, 0}, kSpine2, kLeftArm},
        {{0, 16, 0}, kLeftShoulder, kLeftArm},
        {{32, 0, 0}, kLeftArm, kSpine2},
        {{0, 0, 48}, kRightLeg, kRightUpLeg},
        {{0, 0, 64}, kRightUpLeg, kRightLeg},
    };
    auto weights = body->boneWeights();
    // Works on a copy of the weights, written back once after all rows. Rows apply in order, so a
    // later row of the same colour would also see influences an earlier one moved.
    for (const Rebind& call : calls) {
        for (size_t i = 0; i < weights.size(); ++i) {
            const Color32 c = body->colors32()[i];
            // Alpha is not compared; the three colour channels must match exactly.
            if (c.r != call.color.r || c.g != call.color.g || c.b != call.color.b) continue;
            for (int k = 0; k < 4; ++k) {
                // Only the bone index changes and the weight stays, so the sum is kept. A vertex
                // of colour 16 with 0.6 on the neck and 0.4 on the head ends up with both shares
                // on the head and follows it rigidly.
                if (weights[i].index(k) == call.from) weights[i].index(k) = call.to;
            }
        }
    }
    // Changes the loaded mesh itself, so the cut picture has to come after the pictures of the
    // whole body.
    body->SetBoneWeights(std::move(weights));
    Pose cut = PoseRig(rig, none);
    const auto pull = [&](int bone, const Vector3& by, const Vector3& turn) {
        // Read from right to left: bring the bone's position to the origin, turn, put it back,
        // then shift by `by`. The bone's own position thus moves by exactly `by`. It is worked out
        // before the loop because the loop overwrites cut.world[bone].
        const Matrix4x4 move = Matrix4x4::Translate(by) *
                               Matrix4x4::Translate(Position(cut.world[bone])) *
                               Matrix4x4::Rotate(Quaternion::Euler(turn)) *
                               Matrix4x4::Translate(-Position(cut.world[bone]));
        for (size_t i = 0; i < rig.size(); ++i) {
            // Climbs from bone i toward the root and moves it if `bone` is met on the way, itself
            // included. The whole limb below the cut then moves as one rigid piece, and bones
            // elsewhere stay put.
            for (int p = int(i); p >= 0; p = rig[p].parent) {
                if (p == bone) {
                    cut.world[i] = move * cut.world[i];
                    break;
                }
            }
        }
    };
    // Each shift is along the world axes, and the turn is about the cut bone's own position, in
    // degrees. Moving the parts away opens the seams so the wound submeshes can be seen.
    pull(kHead, {0.05f, 0.25f, 0.1f}, {30, 0, 20});
    pull(kLeftArm, {-0.25f, -0.15f, 0.1f}, {0, 0, 40});
    pull(kRightLeg, {0.25f, 0.05f, 0.15f}, {-30, 0, 0});
    shoot(cut, 90, "cut.png");
    return 0;
}
