/*
 * Turns a humanoid rig into a figure made of boxes and bakes animation clips into per-vertex rows
 * for it. BuildCrowdFigure places the boxes at the rig's bind-pose joints and ties each vertex to
 * one bone by its index in the rig. WriteCrowdFigureGlb and BakeVertexAnimation then read those
 * indices, so both need the same rig, in the same bone order, that the figure was built from. The
 * bake poses the rig at even times, carries the vertices along, sets them on the ground, and packs
 * positions into two byte images and normals into a third. Parents must come before their children
 * in the rig, because bone frames, paths and nodes are built in a single forward pass.
 */
#include "tools/animgen/CrowdBake.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/math/Quaternion.h"
#include "tools/chargen/gen/GlbBuilder.h"

namespace animgen {

using zk::Color32;
using zk::Quaternion;
using zk::Vector3;

namespace {

constexpr const char* kPrefix = "mixamorig1:";

// A bone's pose in the figure's space.
struct Frame {
    Vector3 position;
    Quaternion rotation;
    // Rotates first, then moves; there is no scale, so bone lengths come from the local positions
    // alone.
    Vector3 Apply(const Vector3& p) const { return position + rotation * p; }
};

std::string Short(const std::string& name) {
    // Searching backwards from position 0 can match only at the very start, so a name without the
    // prefix comes back unchanged.
    return name.rfind(kPrefix, 0) == 0 ? name.substr(std::string(kPrefix).size()) : name;
}

std::vector<Frame> BindFrames(const std::vector<humanprefab::RigBone>& rig) {
    std::vector<Frame> out(rig.size());
    for (size_t i = 0; i < rig.size(); ++i) {
        const int p = rig[i].parent;
        const Frame local{rig[i].localPosition, rig[i].localRotation};
        // Reads the parent's finished frame from the same vector; a parent listed after its child
        // would still hold an unfilled frame here.
        out[i] = p < 0 ? local
                       : Frame{out[static_cast<size_t>(p)].Apply(local.position),
                               out[static_cast<size_t>(p)].rotation * local.rotation};
    }
    return out;
}

// Colours of the figure's regions; the shirt's alpha 0 hands it to the material.
const Color32 kSkin{224, 172, 132, 255};
const Color32 kShirt{255, 255, 255, 0};
const Color32 kTrousers{58, 62, 84, 255};
const Color32 kShoes{40, 32, 28, 255};
const Color32 kHair{62, 40, 26, 255};

class FigureBuilder {
public:
    // Keeps a reference to the rig, which must outlive the builder. Should two bones shorten to
    // the same name, the later one wins the index.
    explicit FigureBuilder(const std::vector<humanprefab::RigBone>& rig)
        : rig_(rig), bind_(BindFrames(rig)) {
        for (size_t i = 0; i < rig.size(); ++i) index_[Short(rig[i].name)] = static_cast<int>(i);
    }

    bool Has(const std::string& bone) const { return index_.count(bone) > 0; }
    // Throws std::out_of_range for a name the rig lacks, so an optional bone has to be checked
    // with Has first.
    Vector3 Joint(const std::string& bone) const {
        return bind_[static_cast<size_t>(index_.at(bone))].position;
    }

    /// A box from a to b (figure space, bind pose) carried by `bone`: half
    /// sizes (across, deep) at a and at b; `across` lies along the side hint
    /// made square to the box's axis.
    void Box(const std::string& bone, const Vector3& a, const Vector3& b, float acrossA,
             float deepA, float acrossB, float deepB, const Color32& color,
             const Vector3& sideHint = Vector3::right()) {
        // The two ends must be distinct points, as their difference gives the box its direction.
        const Vector3 axis = (b - a).normalized();
        Vector3 side = sideHint - axis * Vector3::Dot(axis, sideHint);
        // A hint parallel to the axis leaves nothing once its axis part is removed, so forward
        // takes its place. With axis (1, 0, 0) and the default hint the remainder is zero, and the
        // side becomes (0, 0, 1).
        if (side.sqrMagnitude() < 1e-8f) side = Vector3::forward() - axis * axis.z;
        side = side.normalized();
        const Vector3 deep = Vector3::Cross(axis, side).normalized();
        // Corner (end, i, j): end 0 at a, 1 at b; i, j = -1 / +1 across and deep.
        const auto corner = [&](int end, int i, int j) {
            const Vector3 c = end ? b : a;
            // These are half sizes: 0.15 across makes a box 0.3 wide at that end.
            const float w = end ? acrossB : acrossA, d = end ? deepB : deepA;
            return c + side * (w * static_cast<float>(i)) + deep * (d * static_cast<float>(j));
        };
        const Vector3 centre = (a + b) * 0.5f;
        // The two ends come first, then the sides at i = -1 and +1, then those at j = -1 and +1.
        // Corners run around the rim of the face but in no fixed turning direction; the loop below
        // settles that.
        const std::vector<std::array<Vector3, 4>> faces = {
            {corner(0, -1, -1), corner(0, 1, -1), corner(0, 1, 1), corner(0, -1, 1)},
            {corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1)},
            {corner(0, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(0, -1, 1)},
            {corner(0, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(0, 1, 1)},
            {corner(0, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(0, 1, -1)},
            {corner(0, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(0, 1, 1)},
        };
        // The index is narrowed to a byte, which holds bone numbers up to 255.
        const auto boneIndex = static_cast<uint8_t>(index_.at(bone));
        chargen::MeshData& m = figure_.mesh;
        // Taken by value, since the corners may be swapped below while the list itself is const.
        for (std::array<Vector3, 4> q : faces) {
            Vector3 n = Vector3::Cross(q[1] - q[0], q[2] - q[0]).normalized();
            const Vector3 mid = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
            // Front faces: (b - a) x (c - a) points out of the box.
            if (Vector3::Dot(n, mid - centre) < 0) {
                // Exchanging the second and fourth corners reverses the turn but keeps the rim
                // order and the q[0]-q[2] diagonal the triangles share.
                std::swap(q[1], q[3]);
                n = n * -1.0f;
            }
            // Faces share no vertices, so edges stay hard: a box adds 24 vertices and 36 indices.
            // The base has to be read before the pushes below.
            const auto base = static_cast<uint32_t>(m.positions.size());
            for (const Vector3& p : q) {
                m.positions.push_back(p);
                m.normals.push_back(n);
                m.colors.push_back(color);
                chargen::SkinInfluence influence;
                // All the weight goes to one bone; the bake relies on this and reads only the
                // first joint.
                influence.joints = {boneIndex, 0, 0, 0};
                influence.weights = {1, 0, 0, 0};
                m.skin.push_back(influence);
            }
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }

    /// A box that starts a little inside its parent's (and a little
    /// narrower, so no faces share a plane): bending the joint opens no gap.
    void Joined(const std::string& bone, const Vector3& a, const Vector3& b, float acrossA,
                float deepA, float acrossB, float deepB, const Color32& color) {
        // Only the start is pulled back and narrowed. A forearm given 0.042 starts at about 0.039,
        // inside the upper arm's end of 0.047.
        constexpr float kOverlap = 0.03f, kNarrower = 0.93f;  // m, share
        Box(bone, a - (b - a).normalized() * kOverlap, b, acrossA * kNarrower, deepA * kNarrower,
            acrossB, deepB, color);
    }
    /// A limb box between two joints, joined to its parent's.
    void Limb(const std::string& bone, const std::string& to, float halfA, float halfB,
              const Color32& color) {
        Joined(bone, Joint(bone), Joint(to), halfA, halfA, halfB, halfB, color);
    }

    // Moves the mesh out, so this has to be the last call on the builder.
    CrowdFigure Take() { return std::move(figure_); }

private:
    const std::vector<humanprefab::RigBone>& rig_;
    std::vector<Frame> bind_;
    // Short bone name to rig index, the same number the vertices store as their joint.
    std::map<std::string, int> index_;
    CrowdFigure figure_;
};

// The poses of every bone at `time` into `clip` (bind pose where a bone has
// no track), in the figure's space.
std::vector<Frame> PoseAt(const std::vector<humanprefab::RigBone>& rig,
                          const std::vector<std::string>& paths, const zk::AnimationClip& clip,
                          float time) {
    std::vector<Frame> out(rig.size());
    for (size_t i = 0; i < rig.size(); ++i) {
        Frame local{rig[i].localPosition, rig[i].localRotation};
        if (const zk::BoneTrack* track = clip.FindTrack(paths[i])) {
            // The samplers write over the bind values already in local, and the result is then
            // chained onto the parent's posed frame.
            track->SamplePosition(time, local.position);
            track->SampleRotation(time, local.rotation);
        }
        const int p = rig[i].parent;
        out[i] = p < 0 ? local
                       : Frame{out[static_cast<size_t>(p)].Apply(local.position),
                               out[static_cast<size_t>(p)].rotation * local.rotation};
    }
    return out;
}

// Clamps before narrowing, so a value slightly outside 0..1 sticks at 0 or 255 instead of wrapping
// around.
uint8_t Byte(float unit) {
    return static_cast<uint8_t>(std::clamp(std::lround(unit * 255.0f), 0L, 255L));
}

}  // namespace

// Every bone named here except HeadTop_End must exist, or the lookup throws. The order of the
// calls fixes the vertex order and with it the columns of the bake: 20 boxes give 480 vertices.
CrowdFigure BuildCrowdFigure(const std::vector<humanprefab::RigBone>& rig) {
    FigureBuilder f(rig);
    const Vector3 up = Vector3::up();
    // Body: pelvis, belly, chest (the shirt), neck and head.
    f.Box("Hips", f.Joint("Hips") - up * 0.1f, f.Joint("Spine"), 0.15f, 0.1f, 0.15f, 0.095f,
          kTrousers);
    // Starts with the half sizes the pelvis ends with; Joined cuts 0.15 to 0.1395, which keeps the
    // belly's start inside the pelvis.
    f.Joined("Spine", f.Joint("Spine"), f.Joint("Spine1"), 0.15f, 0.095f, 0.16f, 0.1f, kShirt);
    f.Joined("Spine1", f.Joint("Spine1"), f.Joint("Neck"), 0.16f, 0.1f, 0.18f, 0.1f, kShirt);
    f.Limb("Neck", "Head", 0.05f, 0.05f, kSkin);
    const Vector3 head = f.Joint("Head");
    const Vector3 top = f.Has("HeadTop_End") ? f.Joint("HeadTop_End") : head + up * 0.25f;
    // Skin covers the lower 85% of the head and hair the rest. For a head 0.25 high, skin ends
    // 0.2125 above the joint and hair runs from there to 0.26, slightly wider so that it
    // overhangs.
    f.Joined("Head", head, top - (top - head) * 0.15f, 0.095f, 0.105f, 0.1f, 0.11f, kSkin);
    f.Box("Head", top - (top - head) * 0.15f, top + up * 0.01f, 0.105f, 0.115f, 0.09f, 0.1f, kHair);
    for (const char* s : {"Left", "Right"}) {
        const std::string side = s;
        f.Limb(side + "Shoulder", side + "Arm", 0.06f, 0.06f, kShirt);
        f.Limb(side + "Arm", side + "ForeArm", 0.055f, 0.047f, kShirt);
        f.Limb(side + "ForeArm", side + "Hand", 0.042f, 0.034f, kSkin);
        const Vector3 wrist = f.Joint(side + "Hand");
        // The hand carries on in the forearm's direction for 15 cm. The forward hint turns its
        // broad side front to back, where the default hint would nearly vanish on an arm held out
        // sideways.
        const Vector3 along = (wrist - f.Joint(side + "ForeArm")).normalized();
        f.Box(side + "Hand", wrist, wrist + along * 0.15f, 0.045f, 0.022f, 0.04f, 0.018f, kSkin,
              Vector3::forward());
        f.Limb(side + "UpLeg", side + "Leg", 0.085f, 0.065f, kTrousers);
        f.Limb(side + "Leg", side + "Foot", 0.06f, 0.045f, kTrousers);
        // The shoe, from heel to toe on the ground under the ankle.
        const Vector3 ankle = f.Joint(side + "Foot");
        // Takes y = 0 as the ground. An ankle at 0.1 gives h = 0.13; centred at 0.065 with a half
        // height of 0.065, the shoe spans 0 to 0.13.
        const float h = ankle.y + 0.03f;
        f.Box(side + "Foot", {ankle.x, h * 0.5f, ankle.z - 0.06f},
              {ankle.x, h * 0.5f, ankle.z + 0.17f}, 0.05f, h * 0.5f, 0.045f, h * 0.5f, kShoes,
              Vector3::right());
    }
    return f.Take();
}

std::vector<uint8_t> WriteCrowdFigureGlb(const std::vector<humanprefab::RigBone>& rig,
                                         const CrowdFigure& figure) {
    chargen::GlbBuilder glb;
    const int material = glb.AddMaterial("Onlooker", {1, 1, 1, 1}, 0.0f, 0.9f);
    const int root = glb.AddNode("CrowdFigure", -1);
    const int mesh = glb.AddMesh("Onlooker", {{&figure.mesh, material}});
    const int body = glb.AddNode("Onlooker", root, {}, {}, mesh);
    // Filled in rig order, so the joint numbers stored in the mesh match positions in this list.
    std::vector<int> joints;
    for (const humanprefab::RigBone& bone : rig)
        joints.push_back(glb.AddNode(
            bone.name, bone.parent >= 0 ? joints[static_cast<size_t>(bone.parent)] : root,
            bone.localPosition, bone.localRotation));
    // The skin can be attached only now that the bone nodes exist; joints[0] requires a rig with
    // at least one bone.
    glb.SetNodeSkin(body, glb.AddSkin("Onlooker", joints, joints[0]));
    return glb.Write();
}

VertexAnimationBake BakeVertexAnimation(
    const std::vector<humanprefab::RigBone>& rig, const CrowdFigure& figure,
    const std::vector<std::pair<BakedClip, const zk::AnimationClip*>>& clips, int framesPerClip) {
    // Full names joined by slashes from the root down, spelled the same way as the track paths
    // ClipWriter creates, because PoseAt looks tracks up by them.
    std::vector<std::string> paths(rig.size());
    for (size_t i = 0; i < rig.size(); ++i) {
        const int p = rig[i].parent;
        paths[i] = p >= 0 ? paths[static_cast<size_t>(p)] + "/" + rig[i].name : rig[i].name;
    }
    const std::vector<Frame> bind = BindFrames(rig);
    const chargen::MeshData& m = figure.mesh;
    const size_t n = m.positions.size();
    // Each vertex in its bone's own space, where it stays.
    std::vector<Vector3> localPos(n), localNormal(n);
    std::vector<size_t> boneOf(n);
    for (size_t v = 0; v < n; ++v) {
        boneOf[v] = m.skin[v].joints[0];
        const Frame& b = bind[boneOf[v]];
        // Undoes the bind pose, so applying a posed bone frame later moves the vertex with its
        // bone; applying the bind frame again would give back the original position.
        const Quaternion inv = Quaternion::Inverse(b.rotation);
        localPos[v] = inv * (m.positions[v] - b.position);
        localNormal[v] = inv * m.normals[v];
    }

    VertexAnimationBake bake;
    // One column per vertex and one row per frame, clips stacked in the order given. Two clips of
    // 8 frames make 16 rows, the second starting at row 8.
    bake.width = static_cast<int>(n);
    bake.height = framesPerClip * static_cast<int>(clips.size());
    std::vector<Vector3> positions, normals;
    positions.reserve(n * static_cast<size_t>(bake.height));
    normals.reserve(positions.capacity());
    for (const auto& [info, clip] : clips) {
        BakedClip row = info;
        // Counts the rows written so far; the division needs a figure with at least one vertex.
        row.firstRow = static_cast<int>(positions.size() / n);
        row.frames = framesPerClip;
        row.length = clip->duration();
        const size_t first = positions.size();
        float lowestOfClip = 1e9f;
        for (int k = 0; k < framesPerClip; ++k) {
            // Divides by the frame count, not one less, so the end of the clip is not sampled. A
            // 0.7 s loop in 7 frames is taken at 0, 0.1 and so on to 0.6, and the last row leads
            // into the first without a repeated pose.
            const float t = row.length * static_cast<float>(k) / static_cast<float>(framesPerClip);
            const std::vector<Frame> pose = PoseAt(rig, paths, *clip, t);
            const size_t start = positions.size();
            float lowest = 1e9f;
            for (size_t v = 0; v < n; ++v) {
                positions.push_back(pose[boneOf[v]].Apply(localPos[v]));
                normals.push_back((pose[boneOf[v]].rotation * localNormal[v]).normalized());
                lowest = std::min(lowest, positions.back().y);
            }
            // Puts the lowest vertex of this frame at y = 0, which removes any hop.
            if (row.groundEveryFrame)
                for (size_t v = start; v < positions.size(); ++v) positions[v].y -= lowest;
            lowestOfClip = std::min(lowestOfClip, lowest);
        }
        // One shift for the whole clip keeps its rise and fall: frames whose lowest points are
        // 0.02 and 0.09 end up at 0 and 0.07.
        if (!row.groundEveryFrame)
            for (size_t v = first; v < positions.size(); ++v) positions[v].y -= lowestOfClip;
        bake.clips.push_back(row);
    }

    // One box for all clips, measured after grounding, so a single minimum and size decode every
    // row.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vector3& p : positions) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // Round the box out to whole millimetres so the material's numbers stay short.
    const auto down = [](float v) { return std::floor(v * 1000.0f) / 1000.0f; };
    const auto upTo = [](float v) { return std::ceil(v * 1000.0f) / 1000.0f; };
    // Rounding is outward on both sides, -0.4237 to -0.424 and 0.4237 to 0.424, so no vertex falls
    // outside the box and gets clamped.
    bake.boundsMin = {down(lo.x), down(lo.y), down(lo.z)};
    bake.boundsSize = Vector3{upTo(hi.x), upTo(hi.y), upTo(hi.z)} - bake.boundsMin;
    const float size[3] = {bake.boundsSize.x, bake.boundsSize.y, bake.boundsSize.z};
    const float origin[3] = {bake.boundsMin.x, bake.boundsMin.y, bake.boundsMin.z};
    bake.positionHigh.resize(positions.size());
    bake.positionLow.resize(positions.size());
    bake.normal.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const float p[3] = {positions[i].x, positions[i].y, positions[i].z};
        uint8_t high[3], low[3];
        for (int a = 0; a < 3; ++a) {
            // Scales the position within the box to 16 bits, which needs a box with some extent on
            // all three axes. Halfway gives 32767.5, rounded to 32768 and split into high 128 and
            // low 0. Reading it back is (high * 256 + low) / 65535 * size + minimum.
            const long q =
                std::clamp(std::lround((p[a] - origin[a]) / size[a] * 65535.0f), 0L, 65535L);
            high[a] = static_cast<uint8_t>(q >> 8);
            low[a] = static_cast<uint8_t>(q & 255);
        }
        bake.positionHigh[i] = Color32(high[0], high[1], high[2], 255);
        bake.positionLow[i] = Color32(low[0], low[1], low[2], 255);
        const Vector3& nv = normals[i];
        // Maps -1..1 to a byte: -1 becomes 0, 0 becomes 128 and +1 becomes 255.
        bake.normal[i] = Color32(Byte(nv.x * 0.5f + 0.5f), Byte(nv.y * 0.5f + 0.5f),
                                 Byte(nv.z * 0.5f + 0.5f), 255);
    }
    return bake;
}

}  // namespace animgen
