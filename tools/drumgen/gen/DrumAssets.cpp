/*
 * Builds an oil drum, its broken pieces, a missile and an explosion effect as asset files held in
 * memory, returned as pairs of path and bytes. One outline is swept around the y axis into the
 * drum mesh, three planes cut that mesh into pieces, and the pieces feed both the OBJ files and
 * the drum prefab. Prefabs and materials are ordered JSON, so keys come out in insertion order.
 * Assets name each other by path without the file extension, so renaming one means changing its
 * references too.
 */
#include "tools/drumgen/gen/DrumAssets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/render/ImageFile.h"
#include "engine/render/Mesh.h"
#include "game/tools/MeshCutterV1.h"
#include "game/tools/MeshVolume.h"
#include "game/tools/ObjFileWriter.h"
#include "tools/assetgen/MeshPiece.h"

namespace drumgen {

using assetgen::Bytes;

using zk::Vector2;
using zk::Vector3;
using Json = nlohmann::ordered_json;

namespace {

// The side of the drum repeats its first column to close the texture, so it has 33 columns for
// these 32 segments; each cap has just 32 rim vertices.
constexpr int kSegments = 32;
constexpr float kTwoPi = 6.28318530718f;
// Ties together the outline's top row, the v texture coordinate, the collider and the heights of
// the lid and bung. The other outline rows and the painted band at 0.44 are plain numbers and do
// not follow a change here.
constexpr float kHeight = 0.88f;
// Used for the collider alone. The visible wall lies at 0.292 and the hoops reach 0.302, so the
// collision cylinder runs between the two.
constexpr float kRadius = 0.3f;

// The drum's outline from base to lid (radius, height): rolled rims at both
// ends and two hoops that the drum rolls on.
const Vector2 kProfile[] = {
    {0.284f, 0.0f},   {0.300f, 0.012f}, {0.300f, 0.034f}, {0.292f, 0.048f},
    {0.292f, 0.272f}, {0.302f, 0.284f}, {0.302f, 0.304f}, {0.292f, 0.316f},
    {0.292f, 0.564f}, {0.302f, 0.576f}, {0.302f, 0.596f}, {0.292f, 0.608f},
    {0.292f, 0.832f}, {0.300f, 0.846f}, {0.300f, 0.868f}, {0.284f, kHeight},
};
// Counted from the table, so a new outline row needs no second edit. Rows must still run upward
// from the base, because DrumMesh takes the outward side from that order.
constexpr int kRows = int(sizeof(kProfile) / sizeof(kProfile[0]));

// Gives the point of an outline row at angular step k. The modulo makes step 32 reuse the angle of
// step 0, so the two edges of the seam match exactly instead of differing by the rounding error of
// a sine at a full turn.
Vector3 Ring(int row, int k) {
    float phi = kTwoPi * float(k % kSegments) / float(kSegments);
    return {kProfile[row].x * std::cos(phi), kProfile[row].y, kProfile[row].x * std::sin(phi)};
}

// Makes a white square whose alpha falls from the centre to zero at the inscribed circle. Colour
// stays white throughout so that the tint can come from the particles. A softness above 1 makes
// the fade drop faster than a straight line: with 1.6, half way out gives 0.5^1.6, about 0.33, or
// alpha 84.
std::vector<uint8_t> PuffTexture(int size, float softness) {
    zk::ImageData img;
    img.width = img.height = size;
    img.pixels.resize(size_t(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The half-pixel shift samples pixel centres and keeps the puff symmetric. For size
            // 64, columns 31 and 32 map to -0.015625 and +0.015625, so no pixel lies exactly on
            // the centre and the peak alpha is 246.
            float dx = (float(x) + 0.5f) / float(size) * 2 - 1;
            float dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            // Corners lie further than 1 from the centre and would go negative here; a negative
            // base with a fractional exponent gives NaN in the pow below.
            float a = std::clamp(1 - r, 0.0f, 1.0f);
            a = std::pow(a, softness);
            auto c = uint8_t(std::lround(a * 255));
            img.pixels[size_t(y * size + x)] = zk::Color32(255, 255, 255, c);
        }
    return zk::EncodePng(img);
}

// Rounds to five decimals in double precision, so 0.88f, which widens to 0.87999999523, is written
// as 0.88. Differences below about 0.00001 are lost in the file.
Json Vec(const Vector3& v) {
    auto r = [](float f) { return std::round(double(f) * 1e5) / 1e5; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

// Assembles one node holding a particle system and its renderer. The arguments are taken by value
// and moved in, so a caller can pass temporaries or keep its own copy.
Json Particle(const char* name, Json main, Json emission, Json shape, Json size, Json color,
              const char* material, int renderMode = 0) {
    Json ps = {{"type", "ParticleSystem"},
               {"main", std::move(main)},
               {"emission", std::move(emission)},
               {"shape", std::move(shape)}};
    // Passing nullptr for size or colour leaves the key out altogether rather than writing a null.
    // The sparks use this to go without a colour fade.
    if (!size.is_null()) ps["sizeOverLifetime"] = std::move(size);
    if (!color.is_null()) ps["colorOverLifetime"] = std::move(color);
    Json renderer = {
        {"type", "ParticleSystemRenderer"}, {"materials", {material}}, {"renderMode", renderMode}};
    // The two scale keys are written for mode 1 alone, which only the sparks ask for.
    if (renderMode == 1) {
        renderer["lengthScale"] = 1.0;
        renderer["velocityScale"] = 0.04;
    }
    return {{"name", name}, {"components", Json::array({ps, renderer})}};
}

Json Range(double lo, double hi) {
    return {{"min", lo}, {"max", hi}};
}
// Emits the whole count at time 0, once: the steady rate is zero and the minimum equals the
// maximum, so the number is not random. Keep the count within the system's maxParticles; the fire,
// for example, bursts 64 under a cap of 96.
Json Burst(int count) {
    return {{"enabled", true},
            {"rateOverTime", 0},
            {"bursts",
             Json::array(
                 {{{"time", 0}, {"minCount", count}, {"maxCount", count}, {"cycleCount", 1}}})}};
}

/// The pooled fire burst: a white-hot core, rolling fireballs, sparks, dark
/// smoke that outlives them (its system releases the effect), the boom and a
/// flash of light.
Json ExplosionPrefab() {
    // Shared settings for the four one-shot systems. Each plays on awake without looping, starts
    // at a random rotation and picks its colour from the two given.
    auto main = [](double duration, Json lifetime, Json speed, Json size, Json c1, Json c2,
                   double gravity, double drag, int maxParticles) {
        return Json{{"duration", duration},
                    {"loop", false},
                    {"startLifetime", std::move(lifetime)},
                    {"startSpeed", std::move(speed)},
                    {"startSize", std::move(size)},
                    {"startRotation", Range(0, 360)},
                    {"startColor", std::move(c1)},
                    {"startColor2", std::move(c2)},
                    {"randomColor", true},
                    {"gravityModifier", gravity},
                    {"drag", drag},
                    {"simulationSpace", 1},
                    {"playOnAwake", true},
                    {"maxParticles", maxParticles}};
    };
    Json smokeMain = main(0.3, Range(1.3, 2.4), Range(0.8, 2.4), Range(0.9, 1.6),
                          {0.16, 0.14, 0.13, 0.85}, {0.32, 0.29, 0.27, 0.7}, -0.12, 1.2, 64);
    // With this delay the shortest-lived smoke ends at 0.05 + 1.3 = 1.35, after the 0.9 that the
    // longest-lived fire and sparks reach. That is why the stop action sits on the smoke alone: on
    // a shorter system it could end the effect while smoke was still showing.
    smokeMain["startDelay"] = Range(0.05, 0.12);
    smokeMain["stopAction"] = 1;
    Json smoke = Particle("Smoke", smokeMain, Burst(16), {{"shapeType", 0}, {"radius", 0.45}},
                          {{"enabled", true}, {"start", 0.6}, {"end", 2.8}},
                          {{"enabled", true}, {"start", {1, 1, 1, 1}}, {"end", {1, 1, 1, 0}}},
                          "Materials/ExplosionSmoke");
    // The smoke's components are copied onto the root node itself, so the smoke is not a child and
    // its own node name is dropped. The stop action therefore belongs to the root of the effect.
    Json fx = {{"name", "NukeConeExplosionFire"}, {"components", smoke["components"]}};
    fx["components"].push_back({{"type", "AudioSource"},
                                {"clip", "sounds/explosion_1"},
                                {"volume", 1.0},
                                {"playOnAwake", true}});
    Json core = Particle("Core",
                         main(0.1, Range(0.12, 0.22), Range(0.3, 1.2), Range(2.2, 3.2),
                              {1, 0.97, 0.8, 1}, {1, 0.85, 0.5, 1}, 0, 0, 16),
                         Burst(5), {{"shapeType", 0}, {"radius", 0.15}},
                         {{"enabled", true}, {"start", 0.6}, {"end", 1.4}},
                         {{"enabled", true}, {"start", {1, 1, 1, 1}}, {"end", {1, 0.6, 0.2, 0}}},
                         "Materials/ExplosionGlow");
    Json fire =
        Particle("Fire",
                 main(0.15, Range(0.4, 0.9), Range(2.5, 7.0), Range(0.8, 1.6), {1, 0.82, 0.35, 1},
                      {1, 0.42, 0.08, 1}, -0.3, 3.0, 96),
                 Burst(64), {{"shapeType", 2}, {"radius", 0.3}},
                 {{"enabled", true}, {"start", 0.5}, {"end", 1.9}},
                 {{"enabled", true}, {"start", {1, 1, 1, 1}}, {"end", {0.35, 0.06, 0.03, 0}}},
                 "Materials/ExplosionFire");
    fire["rotation"] = Json::array({-90, 0, 0});  // the hemisphere opens upward
    Json sparks = Particle("Sparks",
                           main(0.1, Range(0.4, 0.9), Range(7.0, 14.0), Range(0.03, 0.07),
                                {1, 0.8, 0.35, 1}, {1, 0.55, 0.15, 1}, 1.0, 0.6, 64),
                           Burst(40), {{"shapeType", 0}, {"radius", 0.2}},
                           {{"enabled", true}, {"start", 1}, {"end", 0.4}}, nullptr,
                           "Materials/ExplosionSpark", 1);
    Json flash = {{"name", "Flash"},
                  {"position", Json::array({0, 0.6, 0})},
                  {"components", Json::array({{{"type", "Light"},
                                               {"lightType", 2},
                                               {"color", {1, 0.62, 0.28, 1}},
                                               {"intensity", 1.6},
                                               {"range", 6}},
                                              {{"type", "ZarvikLight"}, {"duration", 0.2}}})}};
    fx["children"] = Json::array({core, fire, sparks, flash});
    return fx;
}

// Components of the colour are appended in the order given, red first and alpha last. A null
// texture leaves mainTexture out.
Json Material(const char* shader, std::initializer_list<double> color, const char* texture) {
    Json m = {{"shader", shader}, {"color", Json::array()}};
    for (double c : color) m["color"].push_back(c);
    if (texture) m["mainTexture"] = texture;
    return m;
}

// One drawn node without a collider; the shapes that collide are declared by the prefabs. A null
// rotation leaves the key out.
Json MeshPart(const char* name, const char* mesh, const char* material, Vector3 pos, Vector3 scale,
              Json rotation = nullptr) {
    Json n = {{"name", name}, {"position", Vec(pos)}};
    if (!rotation.is_null()) n["rotation"] = rotation;
    n["scale"] = Vec(scale);
    n["components"] = Json::array({{{"type", "MeshFilter"}, {"mesh", mesh}},
                                   {{"type", "MeshRenderer"}, {"materials", {material}}}});
    return n;
}

// Describes both states of the drum: an intact Root that collides and is drawn, and an inactive
// Broken node with one rigid body per piece. The pieces must be the same list, in the same order,
// as the one whose meshes are written to files.
Json DrumPrefab(const std::vector<Piece>& pieces) {
    Json broken = Json::array();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        // Hull points: the piece's corners, once each.
        std::map<std::tuple<float, float, float>, int> seen;
        Json points = Json::array();
        // The mesh repeats positions wherever normals or texture coordinates differ, and a hull
        // needs each only once. Comparison is on the exact floats, before Vec rounds them, so two
        // corners closer than the rounding step can still print alike.
        for (const Vector3& v : p.mesh->vertices())
            if (seen.emplace(std::make_tuple(v.x, v.y, v.z), 0).second) points.push_back(Vec(v));
        // Numbering starts at 1, here and in the mesh path below, to match the file names made in
        // GenerateDrumAssets. Piece vertices are relative to their centre, so using that centre as
        // the position puts each piece back where it was cut.
        std::string name = "Piece" + std::to_string(i + 1);
        broken.push_back(
            {{"name", name},
             {"position", Vec({p.centre[0], p.centre[1], p.centre[2]})},
             {"components",
              Json::array({{{"type", "Rigidbody"},
                            {"mass", 1.2},
                            {"angularDrag", 0.4},
                            {"maxAngularVelocity", 30}},
                           {{"type", "MeshCollider"}, {"convex", true}, {"points", points}},
                           {{"type", "MeshFilter"},
                            {"mesh", "Meshes/OilDrumPiece_" + std::to_string(i + 1)}},
                           {{"type", "MeshRenderer"}, {"materials", {"Materials/OilDrum"}}}})}});
    }
    // The mesh stands on its base at y = 0, so the collider's centre is raised by half the height,
    // to 0.44. The band is at the same height, on the plain wall between the hoops.
    Json root = {{"name", "Root"},
                 {"components",
                  Json::array({{{"type", "CylinderCollider"},
                                {"center", Json::array({0, kHeight / 2, 0})},
                                {"radius", kRadius},
                                {"height", kHeight},
                                {"friction", 0.7}},
                               {{"type", "MeshFilter"}, {"mesh", "Meshes/OilDrum"}},
                               {{"type", "MeshRenderer"}, {"materials", {"Materials/OilDrum"}}}})},
                 {"children",
                  Json::array({MeshPart("Lid", "Builtin/Cylinder", "Materials/OilDrumLid",
                                        {0, kHeight + 0.001f, 0}, {0.57f, 0.004f, 0.57f}),
                               MeshPart("Bung", "Builtin/Cylinder", "Materials/OilDrumLid",
                                        {0.15f, kHeight + 0.008f, 0.06f}, {0.07f, 0.016f, 0.07f}),
                               MeshPart("Band", "Builtin/Cylinder", "Materials/OilDrumBand",
                                        {0, 0.44f, 0}, {0.591f, 0.12f, 0.591f})})}};
    // The strings Root and Broken in the drum component must match the names of the two child
    // nodes below.
    return {{"name", "ZarvikOilDrum"},
            {"components", Json::array({{{"type", "Rigidbody"},
                                         {"mass", 15},
                                         {"angularDrag", 0.5},
                                         {"maxAngularVelocity", 25}},
                                        {{"type", "ZarvikOilDrum"},
                                         {"root", "Root"},
                                         {"brokenRoot", "Broken"},
                                         {"explosionImpulse", 45},
                                         {"playerExplosionImpulse", 30},
                                         {"enemyExplosionImpulse", 12},
                                         {"useAfterPlayerTouchExplosion", true},
                                         {"afterPlayerTouchExplosion", 6},
                                         {"colliders", Json::array({"Root"})}}})},
            {"children",
             Json::array({root, {{"name", "Broken"}, {"active", false}, {"children", broken}}})}};
}

/// A homing missile: thrust, homing and a warhead that bursts like a drum.
// The drum the gorillas throw, as the pool hands it out: the same drum with
// thresholds for a throw. It bursts on the player it strikes, not on the floor
// it lands on (a throw comes down at 6 to 8 m/s, over 100 N s for a 15 kg
// drum) nor on the enemies it bowls over, so a player who keeps moving is
// missed and the drum lies there, live, until something sets it off.
Json ThrownDrumPrefab() {
    // Names the drum prefab as its base and lists just the three changed thresholds, in place of
    // 45, 30 and 12. At 15 kg a landing at 8 m/s gives 120, under the 160 set here, while 10
    // against the player is reached at about 0.7 m/s. A change of drum mass shifts all of these.
    return {{"prefab", "Prefabs/ZarvikOilDrum"},
            {"name", "ZarvikOilDrum"},
            {"components", Json::array({{{"type", "ZarvikOilDrum"},
                                         {"explosionImpulse", 160},
                                         {"playerExplosionImpulse", 10},
                                         {"enemyExplosionImpulse", 160}}})}};
}

// The missile points along +z, with its nose at 0.28 and its fins at -0.24. It carries the drum's
// component as well as its own, with thresholds below 1 for a body of mass 1, so a light knock is
// enough.
Json MissilePrefab() {
    // Unlike the explosion's systems this one loops and emits steadily. At 90 a second and a
    // lifetime of at most 0.3, about 27 particles are alive at once, well under the cap of 64.
    Json flame =
        Particle("Exhaust",
                 {{"duration", 1},
                  {"loop", true},
                  {"startLifetime", Range(0.15, 0.3)},
                  {"startSpeed", Range(1.5, 3)},
                  {"startSize", Range(0.12, 0.22)},
                  {"startColor", {1, 0.8, 0.35, 1}},
                  {"startColor2", {1, 0.45, 0.1, 1}},
                  {"randomColor", true},
                  {"simulationSpace", 1},
                  {"playOnAwake", true},
                  {"maxParticles", 64}},
                 {{"enabled", true}, {"rateOverTime", 90}},
                 {{"shapeType", 4}, {"angle", 8}, {"radius", 0.03}},
                 {{"enabled", true}, {"start", 1}, {"end", 0.2}},
                 {{"enabled", true}, {"start", {1, 1, 1, 1}}, {"end", {0.6, 0.1, 0.05, 0}}},
                 "Materials/ExplosionFire");
    // The capsule is 0.78 long, so its tail is at -0.39 and the flame starts just inside it.
    flame["position"] = Json::array({0, 0, -0.38});
    flame["rotation"] = Json::array({0, 180, 0});  // the cone blows backward
    // The hull is a cylinder standing along y, so it is turned 90 degrees about x to lie along the
    // flight axis.
    Json body = {{"name", "Body"},
                 {"components", Json::array({{{"type", "CapsuleCollider"},
                                              {"radius", 0.09},
                                              {"height", 0.78},
                                              {"direction", 2}}})},
                 {"children",
                  Json::array({MeshPart("Hull", "Builtin/Cylinder", "Materials/MissileBody",
                                        {0, 0, 0}, {0.18f, 0.56f, 0.18f}, Json::array({90, 0, 0})),
                               MeshPart("Nose", "Builtin/Sphere", "Materials/MissileNose",
                                        {0, 0, 0.28f}, {0.18f, 0.18f, 0.3f}),
                               MeshPart("FinA", "Builtin/Cube", "Materials/MissileNose",
                                        {0, 0, -0.24f}, {0.4f, 0.02f, 0.14f}),
                               MeshPart("FinB", "Builtin/Cube", "Materials/MissileNose",
                                        {0, 0, -0.24f}, {0.02f, 0.4f, 0.14f}),
                               flame})}};
    // Wreck is an empty inactive node. It gives brokenRoot a name to refer to, but it holds no
    // pieces to show.
    return {{"name", "ZarvikMissile"},
            {"components",
             Json::array({{{"type", "Rigidbody"},
                           {"mass", 1},
                           {"drag", 0.9},
                           {"angularDrag", 3},
                           {"maxAngularVelocity", 2.2}},
                          {{"type", "PidRot"}, {"settings", {{"kp", 4}, {"ki", 0}, {"kd", 0.8}}}},
                          {{"type", "ZarvikMissile"}, {"force", 6}},
                          {{"type", "ZarvikOilDrum"},
                           {"root", "Body"},
                           {"brokenRoot", "Wreck"},
                           {"explosionImpulse", 0.4},
                           {"playerExplosionImpulse", 0.2},
                           {"enemyExplosionImpulse", 0.2},
                           {"effectScale", 0.8},
                           {"colliders", Json::array({"Body"})}}})},
            {"children", Json::array({body, {{"name", "Wreck"}, {"active", false}}})}};
}

}  // namespace

// Lays out side vertices column by column, 33 columns of 16 rows, then a separate fan for each
// cap: 594 vertices and 1024 triangles in all. DrumPieces cuts this same mesh, so a change here
// alters the pieces too.
std::shared_ptr<zk::Mesh> DrumMesh() {
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    // Side: smooth normals from the outline's neighbouring segments.
    for (int k = 0; k <= kSegments; ++k) {
        float phi = kTwoPi * float(k % kSegments) / float(kSegments);
        for (int row = 0; row < kRows; ++row) {
            // Takes the slope from the row below to the row above; at the two ends the clamp uses
            // the row itself instead.
            Vector2 a = kProfile[std::max(0, row - 1)], b = kProfile[std::min(kRows - 1, row + 1)];
            Vector2 d = b - a;
            // Turns the slope a quarter turn to face outward, which holds only while the outline
            // runs upward. For row 0 the slope is (0.016, 0.012), giving (0.6, -0.8): out and
            // down, as the lower rim should face.
            Vector2 n2 = Vector2(d.y, -d.x).normalized();
            pos.push_back(Ring(row, k));
            nor.push_back(Vector3(n2.x * std::cos(phi), n2.y, n2.x * std::sin(phi)).normalized());
            uv.push_back({float(k) / kSegments, kProfile[row].y / kHeight});
        }
    }
    for (uint32_t k = 0; k < uint32_t(kSegments); ++k)
        for (uint32_t row = 0; row + 1 < uint32_t(kRows); ++row) {
            // A vertex index is column times 16 plus row, so the first quad is 0, 1, 17, 16. The
            // extra column makes k + 1 valid at the last segment without wrapping. This winding
            // makes the edge cross product point out of the drum, and the caps below keep to the
            // same rule.
            uint32_t a = k * kRows + row, b = a + 1, c = (k + 1) * kRows + row + 1,
                     d = (k + 1) * kRows + row;
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    // Base and lid, flat.
    for (int end = 0; end < 2; ++end) {
        int row = end == 0 ? 0 : kRows - 1;
        Vector3 n(0, end == 0 ? -1.0f : 1.0f, 0);
        // Must be read before the centre is pushed, since the fan indices count from it: 528 for
        // the base and 561 for the lid. The rim points are added afresh because the side's
        // vertices carry slanted normals and these need flat ones.
        uint32_t centre = uint32_t(pos.size());
        pos.push_back({0, kProfile[row].y, 0});
        nor.push_back(n);
        uv.push_back({0.5f, 0.5f});
        for (int k = 0; k < kSegments; ++k) {
            pos.push_back(Ring(row, k));
            nor.push_back(n);
            float phi = kTwoPi * float(k) / float(kSegments);
            uv.push_back({0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (uint32_t k = 0; k < uint32_t(kSegments); ++k) {
            // A cap has no repeated rim point, so the last triangle wraps back to the first: k =
            // 31 joins centre + 32 to centre + 1.
            uint32_t a = centre + 1 + k, b = centre + 1 + (k + 1) % kSegments;
            // The same rim order seen from below and from above runs opposite ways, so the lid
            // swaps two corners to keep facing up.
            if (end == 0)
                idx.insert(idx.end(), {centre, a, b});
            else
                idx.insert(idx.end(), {centre, b, a});
        }
    }
    auto mesh = std::make_shared<zk::Mesh>();
    mesh->name = "OilDrum";
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nor));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

std::vector<Piece> DrumPieces() {
    std::vector<std::shared_ptr<zk::Mesh>> parts{DrumMesh()};
    // Three tilted cuts through the middle: eight jagged wedges.
    const zarvik::CutPlane cuts[] = {
        zarvik::CutPlane::Through({0, 0.47f, 0}, {0.22f, 1, -0.12f}),
        zarvik::CutPlane::Through({0.02f, 0.44f, 0}, {1, 0.15f, 0.35f}),
        zarvik::CutPlane::Through({0, 0.42f, 0.03f}, {-0.45f, 0.1f, 1}),
    };
    // Each plane cuts every part left by the one before, so the count can go 1, 2, 4, 8. Halves of
    // 0.0001 cubic metres or less are dropped as slivers, so the count is not guaranteed; callers
    // go by the size of the list. Reordering the planes can renumber the pieces.
    for (const auto& plane : cuts) {
        std::vector<std::shared_ptr<zk::Mesh>> next;
        for (const auto& part : parts)
            for (auto& half : zarvik::MeshCutterV1::Cut(*part, plane))
                if (zarvik::MeshVolume(*half) > 1e-4) next.push_back(half);
        parts.swap(next);
    }
    std::vector<Piece> pieces = assetgen::CentredPieces(parts);
    return pieces;
}

// Returns the files in a fixed order. The piece list is made once and used for both the meshes and
// the drum prefab, which keeps their numbers in step.
std::vector<GeneratedFile> GenerateDrumAssets() {
    std::vector<GeneratedFile> out;
    auto drum = DrumMesh();
    out.push_back({"Meshes/OilDrum.obj", Bytes(zarvik::ObjFileWriter::ToText(*drum, 0))});
    auto pieces = DrumPieces();
    for (size_t i = 0; i < pieces.size(); ++i)
        out.push_back({"Meshes/OilDrumPiece_" + std::to_string(i + 1) + ".obj",
                       Bytes(zarvik::ObjFileWriter::ToText(*pieces[i].mesh, 0))});
    // The fire, glow and smoke materials share this one texture and differ in shader or particle
    // colour.
    out.push_back({"Textures/SoftPuff.png", PuffTexture(64, 1.6f)});
    out.push_back(
        {"Materials/OilDrum.json", Bytes(Material("Lit", {0.72, 0.1, 0.07, 1}, nullptr))});
    out.push_back(
        {"Materials/OilDrumBand.json", Bytes(Material("Lit", {0.95, 0.72, 0.12, 1}, nullptr))});
    out.push_back(
        {"Materials/OilDrumLid.json", Bytes(Material("Lit", {0.28, 0.05, 0.04, 1}, nullptr))});
    out.push_back(
        {"Materials/MissileBody.json", Bytes(Material("Lit", {0.88, 0.88, 0.84, 1}, nullptr))});
    out.push_back(
        {"Materials/MissileNose.json", Bytes(Material("Lit", {0.8, 0.12, 0.08, 1}, nullptr))});
    // Fire is alpha-blended so it keeps its colour over a bright floor; only
    // the core glows additively.
    out.push_back({"Materials/ExplosionFire.json",
                   Bytes(Material("Particles", {1, 1, 1, 1}, "Textures/SoftPuff"))});
    out.push_back({"Materials/ExplosionGlow.json",
                   Bytes(Material("Particles/Additive", {1, 1, 1, 1}, "Textures/SoftPuff"))});
    out.push_back({"Materials/ExplosionSmoke.json",
                   Bytes(Material("Particles", {1, 1, 1, 1}, "Textures/SoftPuff"))});
    // With no texture, the spark's look comes from the particle's colour and stretched shape
    // alone.
    out.push_back({"Materials/ExplosionSpark.json",
                   Bytes(Material("Particles/Additive", {1, 1, 1, 1}, nullptr))});
    out.push_back({"Prefabs/ZarvikOilDrum.json", Bytes(DrumPrefab(pieces))});
    // Refers to the drum prefab by path, so the two entries have to be kept together if either is
    // renamed or removed.
    out.push_back({"Prefabs/ZarvikOilDrumThrown.json", Bytes(ThrownDrumPrefab())});
    out.push_back({"Prefabs/ZarvikMissile.json", Bytes(MissilePrefab())});
    out.push_back({"Prefabs/NukeConeExplosionFire.json", Bytes(ExplosionPrefab())});
    return out;
}

}  // namespace drumgen
