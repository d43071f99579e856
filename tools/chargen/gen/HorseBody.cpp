/*
 * Builds the horse by sweeping tubes: the helpers place each TubeDesc from rig joints or fixed
 * coordinates, list its cross-sections as keys along the axis, and hand it to AddTube with a
 * colour function of the distance s and a weight function of the vertex position. AddTube makes
 * the rings, colours the bands between them and adds the result to the one mesh passed through all
 * the helpers. Only the bones' positions and parents are read here, and the rig has to be in
 * HorseBone order because the helpers index it by those values.
 */
#include "tools/chargen/gen/HorseBody.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tools/chargen/gen/HorseRegions.h"
#include "tools/chargen/gen/HorseRig.h"
#include "tools/chargen/gen/Sweep.h"

namespace chargen {
namespace {

using zk::Color32;
using zk::Vector3;

float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    // Clamping t keeps the closest point on the segment. A leaf bone's zero-length segment takes t
    // = 0 instead of dividing by zero, which gives the plain distance to a.
    const float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}

// Weights over a part's bones, each bone the segment to its child (or a
// point for a leaf): inverse fourth power of the distance, so a vertex at
// one bone's middle follows it alone and one at a joint shares it.
WeightFunction Nearest(const std::vector<RigBone>& rig, std::initializer_list<int> bones) {
    std::vector<std::pair<int, std::pair<Vector3, Vector3>>> segments;
    for (int b : bones) {
        // With several children the one of lowest index wins, so the root's segment ends at the
        // chest and not at a hip or the tail.
        int child = -1;
        for (int i = 0; i < static_cast<int>(rig.size()); ++i)
            if (rig[i].parent == b && child < 0) child = i;
        // The chest's own segment runs along the barrel's front half.
        const Vector3 end = b == kHorseChest ? rig[b].position + Vector3{0, 0, 0.4f}
                            : child >= 0     ? rig[child].position
                                             : rig[b].position;
        segments.push_back({b, {rig[b].position, end}});
    }
    return [segments](const Vector3& p) {
        BoneWeights w;
        for (const auto& [bone, seg] : segments) {
            // The added 0.02 m keeps the weight finite for a vertex lying on the bone. Distances
            // of 0.08 and 0.18 become 0.10 and 0.20, giving 10000 and 625, a 16 to 1 share; the
            // weights are relative and are not scaled to sum to 1 here.
            const float d = SegmentDistance(p, seg.first, seg.second) + 0.02f;
            w.push_back({bone, 1.0f / (d * d * d * d)});
        }
        return w;
    };
}

std::vector<SweepBand> Bands(const TubeSurface& tube, const std::function<Color32(float)>& region) {
    std::vector<SweepBand> bands;
    // Each band gets one colour, sampled midway between its two rings, so a colour border is exact
    // only where a ring sits on it; hence the seams at the borders. Testing k + 1 avoids unsigned
    // wrap-around when there are no rings.
    for (size_t k = 0; k + 1 < tube.rings.size(); ++k)
        bands.push_back({region(0.5f * (tube.s[k] + tube.s[k + 1])), tube.bandGroup[k]});
    return bands;
}

void AddTube(MeshData& mesh, const TubeDesc& spec, int segments,
             const std::function<Color32(float)>& region, const WeightFunction& weights) {
    const TubeSurface tube = TubeRings(spec);
    AppendSweep(mesh, tube.rings, Bands(tube, region), segments, weights, true);
}

std::function<Color32(float)> One(const char* name) {
    // Looked up once and captured by value; a name missing from kHorseRegions gives white, not an
    // error.
    const Color32 c = HorseRegionColor(name);
    return [c](float) { return c; };
}

// A tube from `from` to `to`: u across to the horse's right where the axis
// allows, v the rest.
TubeDesc Along(const Vector3& from, const Vector3& to) {
    TubeDesc t;
    t.origin = from;
    t.axis = (to - from).normalized();
    // Taking away the part of right that lies along the axis leaves u perpendicular to it. An axis
    // along right itself, as for the eyes, leaves nothing, so forward takes over.
    Vector3 u = Vector3::right() - t.axis * Vector3::Dot(Vector3::right(), t.axis);
    if (u.magnitude() < 1e-4f) u = Vector3::forward();
    t.u = u.normalized();
    // The order of the product sets the sign of v: an axis along forward gives v up, and one
    // pointing down, as in the legs, gives v forward.
    t.v = Vector3::Cross(t.axis, t.u);
    return t;
}

void AddBarrel(MeshData& mesh, const std::vector<RigBone>& rig) {
    TubeDesc barrel;
    barrel.origin = {0, 1.14f, 0};
    barrel.axis = Vector3::forward();
    barrel.u = Vector3::right();
    barrel.v = Vector3::up();
    // Half width, half height, height offset along the body: a round rump,
    // a slimmer girth behind the saddle, a deep chest.
    barrel.keys = {{-0.80f, 0.21f, 0.23f, 0, 0.04f, 2.2f},  {-0.55f, 0.26f, 0.27f, 0, 0.02f, 2.3f},
                   {-0.20f, 0.25f, 0.27f, 0, -0.01f, 2.3f}, {0.20f, 0.25f, 0.29f, 0, -0.02f, 2.3f},
                   {0.55f, 0.23f, 0.29f, 0, 0.00f, 2.2f},   {0.72f, 0.17f, 0.24f, 0, 0.06f, 2.1f}};
    barrel.capStart = 0.10f;
    barrel.capEnd = 0.10f;
    barrel.step = 0.05f;
    // With the origin at z = 0, s equals z, so this border lies halfway between the root joint at
    // -0.40 and the chest joint at 0.30. The colour function below must use the same value.
    barrel.seams = {-0.05f};
    const Color32 back = HorseRegionColor("Barrel"), front = HorseRegionColor("Chest");
    AddTube(
        mesh, barrel, 20, [&](float s) { return s < -0.05f ? back : front; },
        Nearest(rig, {kHorseRoot, kHorseChest}));

    // The saddle cloth: a thin slab draped over the back where the rider sits.
    TubeDesc cloth;
    cloth.origin = {0, 1.23f, 0};
    cloth.axis = Vector3::forward();
    cloth.u = Vector3::right();
    cloth.v = Vector3::up();
    // The half width of 0.285 against the barrel's largest 0.26 keeps the cloth's sides outside
    // it, and sharing the barrel's two bones makes both bend together.
    cloth.keys = {{-0.48f, 0.285f, 0.17f, 0, 0.0f, 3.0f}, {0.08f, 0.285f, 0.17f, 0, 0.02f, 3.0f}};
    cloth.capStart = 0.03f;
    cloth.capEnd = 0.03f;
    AddTube(mesh, cloth, 20, One("Saddle"), Nearest(rig, {kHorseRoot, kHorseChest}));
}

void AddNeckAndHead(MeshData& mesh, const std::vector<RigBone>& rig) {
    const Vector3 base = {0, 1.12f, 0.52f}, poll = rig[kHorseNeck4].position;
    TubeDesc neck = Along(base, poll);
    const float len = (poll - base).magnitude();
    neck.keys = {{0, 0.16f, 0.24f, 0, -0.02f, 2.1f},
                 {len * 0.5f, 0.12f, 0.17f, 0, 0, 2.1f},
                 {len, 0.10f, 0.13f, 0, 0.01f, 2.0f}};
    neck.capEnd = 0.06f;
    neck.step = 0.05f;
    AddTube(mesh, neck, 16, One("Neck"), Nearest(rig, {kHorseChest, kHorseNeck3, kHorseNeck4}));

    // The mane: a dark crest along the top of the neck, from the poll down.
    TubeDesc mane = Along(base + Vector3{0, 0.12f, -0.12f}, poll + Vector3{0, 0.06f, -0.06f});
    // Here s runs from the base up to the poll and v points up and back, so the keys' positive
    // offsets push the crest out of the neck.
    const float maneLen = (poll - base).magnitude();
    mane.keys = {{0, 0.03f, 0.05f, 0, 0, 2},
                 {maneLen * 0.5f, 0.04f, 0.09f, 0, 0.1f, 2},
                 {maneLen, 0.035f, 0.07f, 0, 0.07f, 2}};
    mane.capStart = 0.04f;
    mane.capEnd = 0.05f;
    AddTube(mesh, mane, 10, One("Mane"), Nearest(rig, {kHorseNeck3, kHorseNeck4}));

    const Vector3 muzzle = rig[kHorseMuzzle].position;
    TubeDesc head = Along(poll + Vector3{0, 0.02f, -0.04f}, muzzle);
    const float headLen = (muzzle - head.origin).magnitude();
    head.keys = {{0, 0.10f, 0.12f, 0, 0.0f, 2.2f},
                 {headLen * 0.35f, 0.095f, 0.12f, 0, 0.015f, 2.2f},
                 {headLen * 0.75f, 0.075f, 0.085f, 0, 0.0f, 2.2f},
                 {headLen, 0.078f, 0.08f, 0, -0.01f, 2.2f}};
    head.capStart = 0.08f;
    head.capEnd = 0.06f;
    head.step = 0.03f;
    // Must stay the same fraction as noseFrom, about 0.44 m along a head of 0.57 m, or the
    // muzzle's border would fall inside a band.
    head.seams = {headLen * 0.78f};
    const Color32 skin = HorseRegionColor("Head"), nose = HorseRegionColor("Muzzle");
    const float noseFrom = headLen * 0.78f;
    AddTube(
        mesh, head, 16, [&](float s) { return s < noseFrom ? skin : nose; },
        Nearest(rig, {kHorseNeck4}));

    // Ears and eyes, on the head's frame.
    const Vector3 across = head.u, up = head.v, along = head.axis;
    for (int side = -1; side <= 1; side += 2) {
        const Vector3 at = head.origin + along * 0.04f + up * 0.10f + across * (0.055f * side);
        TubeDesc ear = Along(at, at + (up * 0.9f + across * (0.25f * side) - along * 0.2f) * 0.13f);
        // The end point given to Along sets only the lean; the last key makes the ear 0.13 m long,
        // and its zero radii close it to a point.
        ear.keys = {
            {0, 0.025f, 0.018f, 0, 0, 2}, {0.06f, 0.028f, 0.02f, 0, 0, 2}, {0.13f, 0, 0, 0, 0, 2}};
        ear.capStart = 0.01f;
        AddTube(mesh, ear, 8, One(side < 0 ? "EarLeft" : "EarRight"), Nearest(rig, {kHorseNeck4}));
        const Vector3 eye =
            head.origin + along * (headLen * 0.28f) + up * 0.045f + across * (0.09f * side);
        TubeDesc ball = Along(eye - across * (0.012f * side), eye + across * (0.012f * side));
        ball.keys = {{0, 0.026f, 0.03f, 0, 0, 2}, {0.024f, 0.026f, 0.03f, 0, 0, 2}};
        ball.capStart = 0.012f;
        ball.capEnd = 0.012f;
        AddTube(mesh, ball, 10, One("Eye"), Nearest(rig, {kHorseNeck4}));
    }
}

void AddLeg(MeshData& mesh, const std::vector<RigBone>& rig, int upper, const char* leg,
            const char* sock, const char* hoof, bool hind) {
    // Relies on HorseBone listing each leg's joints in a row: upper, lower, hoof.
    const int lower = upper + 1, end = upper + 2;
    const Vector3 top = rig[upper].position + Vector3{0, 0.10f, 0};
    // The hoof joint is 0.04 m up, so this ends the tube on y = 0, while the top starts inside the
    // barrel.
    const Vector3 bottom = rig[end].position - Vector3{0, 0.04f, 0};
    TubeDesc t = Along(top, bottom);
    // The middle joint sits off the straight line: the tube's centre follows
    // it through the offset along v (fore and aft).
    const float len = (bottom - top).magnitude();
    const Vector3 mid = rig[lower].position;
    // On a hind leg sMid is about 0.64 and dvMid about -0.07, so the joint sits 7 cm behind the
    // straight line; on a front leg dvMid is about 0.01, slightly forward.
    const float sMid = Vector3::Dot(mid - top, t.axis);
    const float dvMid = Vector3::Dot(mid - top, t.v);
    const float thigh = hind ? 0.13f : 0.11f;
    t.keys = {{0, thigh, thigh * 1.3f, 0, 0, 2},
              {sMid * 0.55f, thigh * 0.8f, thigh * 1.1f, 0, dvMid * 0.6f, 2},
              {sMid, 0.055f, 0.065f, 0, dvMid, 2},
              {len - 0.16f, 0.045f, 0.05f, 0, dvMid * 0.2f, 2},
              {len - 0.09f, 0.05f, 0.055f, 0, 0, 2},
              {len, 0.065f, 0.07f, 0, 0, 2.4f}};
    t.capStart = 0.08f;
    t.step = 0.04f;
    const float sockFrom = len - 0.26f, hoofFrom = len - 0.08f;
    t.seams = {sockFrom, hoofFrom};
    const Color32 a = HorseRegionColor(leg), b = HorseRegionColor(sock), c = HorseRegionColor(hoof);
    AddTube(
        mesh, t, 12, [&](float s) { return s < sockFrom   ? a
                                           : s < hoofFrom ? b
                                                          : c; },
        Nearest(rig, {hind ? kHorseRoot : kHorseChest, upper, lower}));
}

void AddTail(MeshData& mesh, const std::vector<RigBone>& rig) {
    const Vector3 root = rig[kHorseTail0].position + Vector3{0, 0.02f, 0.05f};
    const Vector3 tip = rig[kHorseTailTip].position;
    TubeDesc t = Along(root, tip);
    const float len = (tip - root).magnitude();
    const Vector3 mid = rig[kHorseTail2].position;
    // v points forward and down here, so dvMid is negative, about -0.12, and bows the tail out
    // behind the straight line. The tip bone is left out of the weights because Tail4's segment
    // already ends there.
    const float dvMid = Vector3::Dot(mid - root, t.v);
    t.keys = {{0, 0.045f, 0.05f, 0, 0, 2},
              {len * 0.3f, 0.06f, 0.07f, 0, dvMid, 2},
              {len * 0.7f, 0.085f, 0.06f, 0, dvMid * 0.5f, 2},
              {len, 0.03f, 0.03f, 0, 0, 2}};
    t.capStart = 0.04f;
    t.capEnd = 0.06f;
    AddTube(mesh, t, 10, One("Tail"), Nearest(rig, {kHorseTail0, kHorseTail2, kHorseTail4}));
}

}  // namespace

MeshData BuildHorseBody() {
    const std::vector<RigBone> rig = BuildHorseRig();
    MeshData mesh;
    mesh.name = "HorseBody";
    AddBarrel(mesh, rig);
    AddNeckAndHead(mesh, rig);
    // The region names have to match kHorseRegions exactly or the part turns white. The last
    // argument picks the thicker thigh and ties the leg's top to the root bone instead of the
    // chest.
    AddLeg(mesh, rig, kHorseScapulaL, "LegFrontLeft", "SockFrontLeft", "HoofFrontLeft", false);
    AddLeg(mesh, rig, kHorseScapulaR, "LegFrontRight", "SockFrontRight", "HoofFrontRight", false);
    AddLeg(mesh, rig, kHorseHipL, "LegHindLeft", "SockHindLeft", "HoofHindLeft", true);
    AddLeg(mesh, rig, kHorseHipR, "LegHindRight", "SockHindRight", "HoofHindRight", true);
    AddTail(mesh, rig);
    return mesh;
}

}  // namespace chargen
