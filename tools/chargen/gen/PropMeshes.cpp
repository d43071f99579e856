#include "tools/chargen/gen/PropMeshes.h"

#include <cmath>
#include <numbers>

#include "engine/math/Quaternion.h"
#include "tools/chargen/gen/Sweep.h"

namespace chargen {
namespace {

using zk::Vector3;

void AddRigidTube(MeshData& mesh, const TubeDesc& spec, int segments) {
    const TubeSurface tube = TubeRings(spec);
    std::vector<SweepBand> bands;
    for (int group : tube.bandGroup) bands.push_back({{255, 255, 255, 255}, group});
    AppendSweep(mesh, tube.rings, bands, segments, {}, false);
}

TubeDesc Along(const Vector3& origin, const Vector3& axis, const Vector3& u) {
    TubeDesc t;
    t.origin = origin;
    t.axis = axis;
    t.u = u;
    t.v = Vector3::Cross(axis, u);
    return t;
}

// Quarter-circle profile samples of a sphere of radius r from its bottom
// pole (height -r) up to its top pole.
std::vector<std::pair<float, float>> Arc(float r, float fromDeg, float toDeg, int steps) {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) *
                        std::numbers::pi_v<float> / 180.0f;
        // Exact zero radius at the poles, so they close as a single vertex.
        const float c = std::fabs(std::cos(a)) < 1e-6f ? 0.0f : std::cos(a);
        out.push_back({r * c, r * std::sin(a)});
    }
    return out;
}

// A half shell over the eyeball: outer surface from its pole to the rim,
// a flat rim, the inner surface back to the inner pole. 'up' is +1 for the
// upper lid, -1 for the lower; built in the eye root's frame.
MeshData HalfShell(const char* name, float up, float inner, float outer) {
    // An eye is a few pixels across in play: a coarse arc and few segments
    // keep its lids cheap to draw.
    constexpr int kArcSteps = 5;
    std::vector<std::pair<float, float>> profile;
    for (auto [r, h] : Arc(outer, 90, 0, kArcSteps)) profile.push_back({r, h});
    for (auto [r, h] : Arc(inner, 0, 90, kArcSteps)) profile.push_back({r, h});
    // Heights run along 'up' from the eyeball centre.
    const auto rings = RevolveRings({0, 0, 0}, Vector3(0, up, 0), Vector3::forward(), profile);
    std::vector<SweepBand> bands(rings.size() - 1);
    bands[kArcSteps].smoothGroup = 1;  // the rim between outer and inner surface
    for (size_t k = kArcSteps + 1; k < bands.size(); ++k) bands[k].smoothGroup = 2;
    MeshData mesh;
    mesh.name = name;
    AppendSweep(mesh, rings, bands, 14, {}, false);
    return mesh;
}

// Turns a mesh from the eye root's frame (front +z, top +y) into the parts'
// own frame (front -y, top +z).
void ToPartFrame(MeshData& mesh) {
    const zk::Quaternion toPart = zk::Quaternion::Euler(90, 0, 0);
    for (auto& p : mesh.positions) p = toPart * p;
    for (auto& n : mesh.normals) n = toPart * n;
}

}  // namespace

SwordMeshes BuildSword() {
    SwordMeshes sword;
    sword.blade.name = "Blade";
    sword.hilt.name = "Hilt";
    // A long, broad blade with a diamond section and a sharp point.
    TubeDesc blade = Along({0, 0, 0}, Vector3::forward(), Vector3::right());
    blade.keys = {{0.075f, 0.009f, 0.036f, 0, 0, 1.0f},
                  {0.20f, 0.0085f, 0.034f, 0, 0, 1.0f},
                  {0.95f, 0.0075f, 0.031f, 0, 0, 1.0f},
                  {1.10f, 0.005f, 0.020f, 0, 0, 1.0f},
                  {1.19f, 0.0f, 0.0f, 0, 0, 1.0f}};
    blade.step = 0.08f;
    AddRigidTube(sword.blade, blade, 12);

    // Cross guard along the edges, a wrapped grip and a round pommel.
    TubeDesc guard = Along({0, -0.12f, 0.06f}, Vector3::up(), Vector3::right());
    guard.keys = {{0.0f, 0.016f, 0.014f}, {0.12f, 0.020f, 0.018f}, {0.24f, 0.016f, 0.014f}};
    guard.capStart = guard.capEnd = 0.014f;
    guard.capRings = 4;
    guard.step = 0.03f;
    AddRigidTube(sword.hilt, guard, 8);
    TubeDesc grip = Along({0, 0, 0}, Vector3::forward(), Vector3::right());
    grip.keys = {{-0.10f, 0.017f, 0.017f}, {-0.03f, 0.019f, 0.019f}, {0.05f, 0.016f, 0.016f}};
    grip.capStart = 0.01f;
    grip.capEnd = 0.005f;
    grip.capRings = 3;
    grip.step = 0.025f;
    AddRigidTube(sword.hilt, grip, 8);
    TubeDesc pommel = Along({0, 0, 0}, Vector3::forward(), Vector3::right());
    pommel.keys = {{-0.125f, 0.026f, 0.026f}};
    pommel.capStart = pommel.capEnd = 0.024f;
    pommel.capRings = 4;
    AddRigidTube(sword.hilt, pommel, 8);
    return sword;
}

EyeMeshes BuildEye() {
    EyeMeshes eye;
    const float ball = 0.040f;
    TubeDesc eyeball = Along({0, 0, 0}, Vector3::forward(), Vector3::right());
    eyeball.keys = {{0.0f, ball, ball}};
    eyeball.capStart = eyeball.capEnd = ball;
    eyeball.capRings = 5;
    eye.eyeball.name = "Eyeball";
    AddRigidTube(eye.eyeball, eyeball, 14);
    ToPartFrame(eye.eyeball);

    // The pupil is modelled around its own origin and placed on the front of
    // the eyeball by its node.
    eye.pupilDistance = ball - 0.0015f;
    TubeDesc pupil = Along({0, 0, 0}, Vector3::forward(), Vector3::right());
    pupil.keys = {{0.0f, 0.018f, 0.018f}};
    pupil.capStart = pupil.capEnd = 0.004f;
    pupil.capRings = 2;
    eye.pupil.name = "Pupil";
    AddRigidTube(eye.pupil, pupil, 10);
    ToPartFrame(eye.pupil);

    eye.upperLid = HalfShell("EyelidUp", 1, ball + 0.002f, ball + 0.006f);
    eye.lowerLid = HalfShell("EyelidDown", -1, ball + 0.002f, ball + 0.006f);
    ToPartFrame(eye.upperLid);
    ToPartFrame(eye.lowerLid);
    return eye;
}

}  // namespace chargen
