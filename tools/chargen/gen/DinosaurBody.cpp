/*
 * Models the dinosaur in its bind pose out of overlapping tubes: torso with tail, neck, jaw and,
 * for both legs, thigh, shin and foot, plus ball-shaped eyes. Each tube brings a region function
 * for its colours and a weight function for its bones, and AddTube appends the result to one
 * shared skin. Cut lines serve as seam, colour border and cap position at once, so these have to
 * move together. The torso, neck and jaw use fixed coordinates, while legs and eyes take theirs
 * from the rig, so a change to the rig's joints does not reshape the trunk.
 */
#include <cmath>

#include "tools/chargen/gen/BodyBuild.h"
#include "tools/chargen/gen/DinosaurRig.h"

namespace chargen {
namespace {

using zk::Color32;
using zk::Vector3;

// These codes must differ from one another, since a region is known by its colour alone. They need
// not differ from other bodies' codes: {16, 0, 0} is also the human neck.
constexpr Color32 kHeadRegion{16, 0, 0, 255};
constexpr Color32 kBodyRegion{32, 0, 0, 255};
constexpr Color32 kTail1Region{48, 0, 0, 255};
constexpr Color32 kTail2Region{64, 0, 0, 255};
constexpr Color32 kTail3Region{80, 0, 0, 255};
constexpr Color32 kLeftLegRegion{0, 16, 0, 255};
constexpr Color32 kRightLegRegion{0, 32, 0, 255};

// Cut lines along the body (z of the tail joints) and the neck (z of the head joint).
constexpr float kTail3Cut = -2.45f, kTail2Cut = -1.45f, kTailBase = -0.45f, kHeadCut = 1.86f;

// Torso and tail: one tube along +z from the tail tip to the chest, its
// centre rising from the tip to the shoulders.
void AddTorsoAndTail(DinosaurMeshes& m) {
    TubeDesc body;
    body.axis = Vector3::forward();
    body.u = Vector3::right();
    body.v = Vector3::up();
    // z, half width, half height, 0, centre height.
    body.keys = {
        {-3.50f, 0.035f, 0.035f, 0, 1.24f}, {-3.15f, 0.065f, 0.075f, 0, 1.32f},
        {-2.45f, 0.130f, 0.150f, 0, 1.52f}, {-1.45f, 0.220f, 0.250f, 0, 1.71f},
        {-0.60f, 0.340f, 0.390f, 0, 1.77f}, {0.00f, 0.440f, 0.480f, 0, 1.75f},
        {0.50f, 0.470f, 0.520f, 0, 1.79f},  {0.95f, 0.410f, 0.470f, 0, 1.92f},
        {1.22f, 0.300f, 0.360f, 0, 2.02f},
    };
    body.capStart = 0.05f;
    body.capEnd = 0.22f;
    body.capRings = 6;
    body.step = 0.08f;
    // The tail base is a seam, so the colour changes exactly on a ring, but it is left out of the
    // cuts passed to AddTube and so gets no caps.
    body.seams = {kTail3Cut, kTail2Cut, kTailBase};
    const auto region = [](float z) {
        // Tested from the tail tip forward, so the first match wins: z = -2.0 is not below -2.45
        // but is below -1.45, giving kTail2Region.
        return z < kTail3Cut   ? kTail3Region
               : z < kTail2Cut ? kTail2Region
               : z < kTailBase ? kTail1Region
                               : kBodyRegion;
    };
    const auto weights = [](const Vector3& p) {
        BoneWeights w;
        // The flanks over each thigh follow its rump a little.
        const float side = std::fabs(p.x);
        // Three fades multiplied: full beyond 0.40 m to the side, gone above y = 1.85 and gone
        // beyond 0.45 m fore or aft. At (0.42, 1.6, 0) all three are 1, so the right rump bone
        // gets 0.6 and kDinoRoot the other 0.4. At the tail cuts the last factor is 0, so only
        // tail bones act there.
        const float rump = SmoothStep(0.22f, 0.40f, side) * (1 - SmoothStep(1.70f, 1.85f, p.y)) *
                           (1 - SmoothStep(0.25f, 0.45f, std::fabs(p.z))) * 0.6f;
        Mix(w,
            Chain(p.z, {kDinoTail4, kDinoTail2, kDinoTail0, kDinoRoot, kDinoSpine1, kDinoChest},
                  {{-2.62f, -2.28f},
                   {-1.62f, -1.28f},
                   {-0.62f, -0.22f},
                   {0.10f, 0.40f},
                   {0.60f, 0.85f}}),
            1 - rump);
        if (rump > 0) w.push_back({p.x < 0 ? kDinoRumpL : kDinoRumpR, rump});
        return w;
    };
    AddTube(m.body, body, 22, region, weights, {kTail3Cut, kTail2Cut});
}

// Neck and head: a tube along +z from inside the chest to the snout, the
// neck rising steeply, the skull level; and the lower jaw under it.
void AddNeckAndHead(DinosaurMeshes& m) {
    TubeDesc neck;
    neck.axis = Vector3::forward();
    neck.u = Vector3::right();
    neck.v = Vector3::up();
    // The rings stand upright, so the rising neck is given extra height to
    // keep its girth.
    neck.keys = {
        {0.95f, 0.24f, 0.30f, 0, 2.00f}, {1.30f, 0.20f, 0.28f, 0, 2.16f},
        {1.58f, 0.17f, 0.26f, 0, 2.46f}, {kHeadCut, 0.18f, 0.23f, 0, 2.72f},
        {2.02f, 0.22f, 0.22f, 0, 2.80f}, {2.25f, 0.19f, 0.18f, 0, 2.77f},
        {2.50f, 0.14f, 0.12f, 0, 2.71f}, {2.66f, 0.11f, 0.09f, 0, 2.68f},
    };
    neck.capStart = 0.10f;
    neck.capEnd = 0.09f;
    neck.capRings = 5;
    neck.step = 0.06f;
    neck.seams = {kHeadCut};
    const auto region = [](float z) { return z < kHeadCut ? kBodyRegion : kHeadRegion; };
    const auto weights = [](const Vector3& p) {
        // The second blend, 1.72 to 2.00, is centred on the head cut at 1.86, so both sides of the
        // cut meet with equal shares.
        return Chain(p.z, {kDinoChest, kDinoNeck1, kDinoNeck5}, {{1.08f, 1.36f}, {1.72f, 2.00f}});
    };
    AddTube(m.body, neck, 18, region, weights, {kHeadCut});

    TubeDesc jaw;
    jaw.axis = Vector3(0, -0.25f, 1).normalized();
    jaw.u = Vector3::right();
    // Comes out as (0, 1, 0.25) before scaling, so it points up; it already has unit length
    // because axis and u are perpendicular unit vectors.
    jaw.v = Vector3::Cross(jaw.axis, jaw.u);
    jaw.origin = {0, 2.64f, 1.98f};
    jaw.keys = {{0.00f, 0.17f, 0.08f}, {0.30f, 0.14f, 0.06f}, {0.50f, 0.09f, 0.045f}};
    jaw.capStart = 0.05f;
    jaw.capEnd = 0.06f;
    jaw.capRings = 4;
    jaw.step = 0.06f;
    const auto head = [](float) { return kHeadRegion; };
    const auto jawWeights = [](const Vector3& p) {
        // The back of the jaw stays with the head bone and the front follows kDinoJawEnd, so the
        // mouth opens without tearing at the hinge.
        return Chain(p.z, {kDinoNeck5, kDinoJawEnd}, {{2.10f, 2.40f}});
    };
    AddTube(m.body, jaw, 12, head, jawWeights);
}

// The sign is -1 for the left leg and 1 for the right; the integers are bone indices into the rig.
struct LegSide {
    float sign;
    int rump, hip, knee, ankle;
    Color32 region;
};

void AddLeg(DinosaurMeshes& m, const std::vector<RigBone>& rig, const LegSide& side) {
    // Moved 4 cm outward and up from the rump joint, so the thigh's axis is not quite the line
    // between the joints.
    const Vector3 top = rig[side.rump].position + Vector3{side.sign * 0.04f, 0.04f, 0};
    const Vector3 knee = rig[side.knee].position;
    TubeDesc thigh;
    thigh.origin = top;
    thigh.axis = (knee - top).normalized();
    // A cross product with the x axis has no sideways part, so the first radius of a key is the
    // thigh's depth and the second its width. It needs scaling to unit length because a splayed
    // leg is not at right angles to x.
    thigh.u = Vector3::Cross(Vector3::right(), thigh.axis).normalized();  // forward-ish
    thigh.v = Vector3::Cross(thigh.axis, thigh.u);
    const float length = Vector3::Distance(knee, top);
    // The hip joint projected onto the thigh's axis gives the cut as a distance from top. The keys
    // below ascend only while length exceeds cut + 0.35.
    const float cut = Vector3::Dot(rig[side.hip].position - top, thigh.axis);
    // A heavy drumstick thigh narrowing to the knee.
    thigh.keys = {{0.00f, 0.30f, 0.26f},
                  {cut, 0.29f, 0.25f},
                  {cut + 0.20f, 0.27f, 0.23f},
                  {length - 0.15f, 0.17f, 0.15f},
                  {length + 0.05f, 0.14f, 0.13f}};
    thigh.capStart = 0.12f;
    thigh.capEnd = 0.10f;
    thigh.capRings = 4;
    thigh.step = 0.08f;
    thigh.seams = {cut};
    // Above the cut the thigh has the body's colour and stays with the torso; below it, shin and
    // foot included, the leg has its own.
    const auto thighRegion = [&](float s) { return s < cut ? kBodyRegion : side.region; };
    const auto thighWeights = [&](const Vector3& p) {
        const float s = Vector3::Dot(p - top, thigh.axis);
        return Chain(s, {side.rump, side.hip, side.knee},
                     {{cut - 0.14f, cut + 0.14f}, {length - 0.12f, length + 0.08f}});
    };
    AddTube(m.body, thigh, 14, thighRegion, thighWeights, {cut});

    const Vector3 ankle = rig[side.ankle].position;
    TubeDesc shin;
    shin.origin = knee;
    shin.axis = (ankle - knee).normalized();
    shin.u = Vector3::Cross(Vector3::right(), shin.axis).normalized();
    shin.v = Vector3::Cross(shin.axis, shin.u);
    const float shinLength = Vector3::Distance(ankle, knee);
    // The first radii equal the last ones of the thigh, which runs 5 cm past the knee, so the two
    // tubes meet at the same girth.
    shin.keys = {{0.00f, 0.14f, 0.13f}, {0.25f, 0.12f, 0.11f}, {shinLength, 0.085f, 0.08f}};
    shin.capStart = 0.08f;
    shin.capEnd = 0.06f;
    shin.capRings = 4;
    shin.step = 0.08f;
    const auto legRegion = [&](float) { return side.region; };
    const auto shinWeights = [&](const Vector3& p) {
        const float s = Vector3::Dot(p - knee, shin.axis);
        return Chain(s, {side.knee, side.ankle}, {{shinLength - 0.10f, shinLength + 0.05f}});
    };
    AddTube(m.body, shin, 12, legRegion, shinWeights);

    // A long three-toed foot reduced to one wedge: tall at the heel, flat
    // sole on the floor, pointed at the toes.
    TubeDesc foot;
    // Only the ankle's x is used: the foot stands on y = 0 and its z range is fixed, so moving the
    // ankle forward in the rig would leave the foot behind.
    foot.origin = {ankle.x, 0, 0};
    foot.axis = Vector3::forward();
    foot.u = Vector3::right();
    foot.v = Vector3::up();
    // Where half height equals centre height the underside lies at y = 0, as in the last three
    // keys; the heel, 0.09 around 0.10, sits 1 cm above the floor.
    foot.keys = {{-0.14f, 0.08f, 0.09f, 0, 0.10f, 2.4f},
                 {0.05f, 0.13f, 0.075f, 0, 0.075f, 2.6f},
                 {0.35f, 0.13f, 0.05f, 0, 0.05f, 2.8f},
                 {0.56f, 0.06f, 0.03f, 0, 0.03f, 2.2f}};
    foot.capStart = 0.05f;
    foot.capEnd = 0.06f;
    foot.capRings = 4;
    foot.step = 0.07f;
    const auto footWeights = [&](const Vector3&) { return BoneWeights{{side.ankle, 1.0f}}; };
    AddTube(m.body, foot, 12, legRegion, footWeights);
}

// A round eye: a white ball on the side of the skull with a black pupil
// looking forward and out.
void AddEyes(DinosaurMeshes& m, const std::vector<RigBone>& rig, const zarvik::RigTable& table) {
    const RigBone& head = rig[kDinoNeck5];
    const auto headOnly = [](const Vector3&) { return BoneWeights{{kDinoNeck5, 1.0f}}; };
    for (const zarvik::RigEye& eye : table.eyes) {
        // The table gives the eye relative to the head bone, so it is brought into world space
        // like the rest of the mesh.
        const Vector3 c = head.position + head.rotation * eye.position;
        const float side = c.x < 0 ? -1.0f : 1.0f;
        const Vector3 look = Vector3(side * 0.55f, 0.1f, 0.83f).normalized();
        const Vector3 u = Vector3::Cross(look, Vector3::up()).normalized();
        const auto ball = [&](MeshData& mesh, const Vector3& at, float r) {
            std::vector<std::pair<float, float>> profile;
            for (int k = 0; k <= 8; ++k) {
                // Walks a half circle from the back pole to the front one as (radius, distance
                // along look): k = 0 gives (0, -r), k = 4 the equator (r, 0), k = 8 the front at
                // r.
                const float a = 3.14159265f * static_cast<float>(k) / 8.0f;
                profile.push_back({r * std::sin(a), -r * std::cos(a)});
            }
            const auto rings = RevolveRings(at, look, u, profile);
            // One band fewer than rings, in the head's colour, so the eyes belong to the head's
            // region.
            const std::vector<SweepBand> bands(rings.size() - 1, SweepBand{kHeadRegion, 0});
            AppendSweep(mesh, rings, bands, 12, headOnly, true);
        };
        ball(m.eyeWhites, c, 0.062f);
        // The pupil reaches 0.045 + 0.03 = 0.075 m from the eye's centre, 13 mm beyond the white's
        // 0.062, so it shows as a raised dot instead of being hidden.
        ball(m.pupils, c + look * 0.045f, 0.03f);
    }
}

}  // namespace

DinosaurMeshes BuildDinosaurBody() {
    DinosaurMeshes m;
    m.body.skin.name = "Body";
    m.body.wounds.name = "Wounds";
    m.eyeWhites.name = "EyeWhites";
    m.pupils.name = "Pupils";
    // The legs and eyes must be placed with the same rig that BuildDinosaurGlb later binds the
    // mesh to, or the skin would not sit on its joints.
    const std::vector<RigBone> rig = BuildDinosaurRig();
    AddTorsoAndTail(m);
    AddNeckAndHead(m);
    AddLeg(m, rig, {-1, kDinoRumpL, kDinoHipL, kDinoKneeL, kDinoAnkleL, kLeftLegRegion});
    AddLeg(m, rig, {1, kDinoRumpR, kDinoHipR, kDinoKneeR, kDinoAnkleR, kRightLegRegion});
    AddEyes(m, rig, BuildDinosaurRigTable());
    return m;
}

}  // namespace chargen
