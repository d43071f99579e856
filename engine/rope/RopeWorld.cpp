/*
 * Simulates ropes as particles joined by distance constraints, solved position-based in small
 * substeps. Step gathers nearby colliders once; each substep then moves the particles, corrects
 * them for ties, links and contacts, and takes their velocity from the distance covered. The
 * physics scene is left unchanged during the substeps: what the ropes do to bodies is summed and
 * applied once at the end. Ropes share parallel particle arrays, each owning one unbroken range;
 * x_ and v_ are the working state, xf_ and vf_ their float copies.
 */
#include "engine/rope/RopeWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace zk::rope {

namespace {

constexpr std::uint32_t kNoRope = ~0u;
// Extra reach of the once-per-step collision candidates beyond the radius
// and the particle's travel (metres): the substeps move particles a little
// farther than their speed at the step's start says.
constexpr float kCandidateMargin = 0.02f;

float Length(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool Overlaps(const Vector3& lo, const Vector3& hi, const Vector3& p, float r) {
    return p.x >= lo.x - r && p.x <= hi.x + r && p.y >= lo.y - r && p.y <= hi.y + r &&
           p.z >= lo.z - r && p.z <= hi.z + r;
}

}  // namespace

double RopeWorld::V3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void RopeWorld::Mirror() {
    for (size_t i = 0; i < x_.size(); ++i) {
        xf_[i] = x_[i].f();
        vf_[i] = v_[i].f();
    }
}

RopeWorld::RopeWorld(physics::PhysicsScene& scene) : scene_(scene) {}

// Load joints live in the physics scene, so they are taken out here, and the scene must outlive
// this object.
RopeWorld::~RopeWorld() {
    for (Rope& r : ropes_)
        if (r.alive) EndLoadJoint(r);
}

void RopeWorld::SetSubsteps(int substeps, int iterations) {
    substeps_ = std::clamp(substeps, 1, 100);
    iterations_ = std::clamp(iterations, 1, 100);
}

RopeWorld::Rope* RopeWorld::Find(RopeId id) {
    if (id.IsNull() || id.index >= ropes_.size()) return nullptr;
    Rope& r = ropes_[id.index];
    // DestroyRope raises the slot's generation, so an id from generation 4 finds nothing once the
    // slot is at 5, even if a new rope lives there.
    return r.alive && r.generation == id.generation ? &r : nullptr;
}
const RopeWorld::Rope* RopeWorld::Find(RopeId id) const {
    return const_cast<RopeWorld*>(this)->Find(id);
}
bool RopeWorld::IsRopeValid(RopeId id) const {
    return Find(id) != nullptr;
}
const RopeDesc* RopeWorld::Desc(RopeId id) const {
    const Rope* r = Find(id);
    return r ? &r->desc : nullptr;
}

RopeId RopeWorld::CreateRope(const RopeDesc& in) {
    RopeDesc desc = in;
    desc.particleCount = std::max(2, desc.particleCount);
    desc.particleMass = std::max(desc.particleMass, 1e-4f);
    desc.radius = std::max(desc.radius, 1e-3f);
    desc.compliance = std::max(desc.compliance, 0.0f);
    std::uint32_t slot;
    if (!freeRopes_.empty()) {
        slot = freeRopes_.back();
        freeRopes_.pop_back();
    } else {
        slot = std::uint32_t(ropes_.size());
        ropes_.emplace_back();
    }
    Rope& r = ropes_[slot];
    // The generation outlives the reset; otherwise a reused slot could answer to an id of the rope
    // before it.
    const std::uint32_t generation = r.generation;
    r = Rope{};
    r.generation = generation;
    r.alive = true;

    // Tied ends start where they are tied.
    Vector3 target;
    if (Tied(desc.startAttach, target)) desc.start = target;
    if (Tied(desc.endAttach, target)) desc.end = target;
    const Vector3 chord = desc.end - desc.start;
    const float span = Length(chord);
    r.restLength = desc.length > 0 ? desc.length : span;
    r.desc = desc;

    // A slack rope starts on a parabola of about its length, sagging down
    // (sideways for a vertical chord).
    Vector3 sagDir{0, -1, 0};
    if (span > 1e-6f) {
        const Vector3 along = chord * (1.0f / span);
        sagDir = sagDir - along * Vector3::Dot(sagDir, along);
        if (Length(sagDir) < 1e-3f) sagDir = Vector3{1, 0, 0};
        sagDir = sagDir * (1.0f / Length(sagDir));
    }
    const float slack = std::max(0.0f, r.restLength - span);
    // A shallow parabola is longer than its chord by about 8 * sag^2 / (3 * span), solved here for
    // sag: a span of 6 m with 1 m of slack sags sqrt(3 * 6 * 1 / 8) = 1.5 m. With both ends on one
    // point the rope goes down half its length and back.
    const float sag = span > 1e-6f ? std::sqrt(3.0f * span * slack / 8.0f) : r.restLength * 0.5f;

    const int n = desc.particleCount;
    r.first = int(x_.size());
    r.count = n;
    const double w = 1.0 / double(desc.particleMass);
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n - 1);
        const Vector3 p = desc.start + chord * t + sagDir * (4.0f * sag * t * (1 - t));
        x_.push_back(V3(p));
        prev_.push_back(V3(p));
        v_.push_back({});
        xf_.push_back(p);
        vf_.push_back({});
        w_.push_back(w);
        ropeOf_.push_back(slot);
    }
    const float rest = r.restLength / float(n - 1);
    r.elements.reserve(size_t(n - 1));
    for (int i = 0; i + 1 < n; ++i) r.elements.push_back({r.first + i, r.first + i + 1, rest});
    // elements is the shape callers read and TearElement cuts; constraints is the copy the solver
    // works on, changed again only by RebuildConstraints.
    r.constraints = r.elements;
    // lambda_ is used by the ropes in turn, so it has to fit the longest one. Tearing only
    // shortens a rope, so growing it here is enough.
    if (lambda_.size() < r.constraints.size()) lambda_.resize(r.constraints.size());
    CreateLoadJoint(r);
    return RopeId{slot, r.generation};
}

void RopeWorld::DestroyRope(RopeId id) {
    Rope* r = Find(id);
    if (!r) return;
    EndLoadJoint(*r);
    // The particles keep their places in the arrays, because closing the gap would shift the
    // indices of other ropes. Having no rope and zero inverse mass takes them out of the
    // simulation.
    for (int i = r->first; i < r->first + r->count; ++i) {
        ropeOf_[size_t(i)] = kNoRope;
        w_[size_t(i)] = 0;
        v_[size_t(i)] = {};
        vf_[size_t(i)] = {};
    }
    const std::uint32_t next = r->generation + 1;
    *r = Rope{};
    r->generation = next;
    freeRopes_.push_back(id.index);
}

std::span<const RopeElement> RopeWorld::Elements(RopeId id) const {
    const Rope* r = Find(id);
    return r ? std::span<const RopeElement>(r->elements) : std::span<const RopeElement>();
}

// The solver still holds the link until RebuildConstraints is called. The index counts within the
// elements that are left: after tearing 3, the old 4 is the new 3. The load joint ends too, since
// it would go on holding the two ends together.
bool RopeWorld::TearElement(RopeId id, int element) {
    Rope* r = Find(id);
    if (!r || element < 0 || element >= int(r->elements.size())) return false;
    r->elements.erase(r->elements.begin() + element);
    r->torn = true;
    EndLoadJoint(*r);
    return true;
}

void RopeWorld::RebuildConstraints(RopeId id) {
    if (Rope* r = Find(id)) r->constraints = r->elements;
}

// End 0 is the start, any other value the far end. The joint was built from the old attachments,
// so it is replaced; a torn rope gets none, as it no longer links its ends.
void RopeWorld::Retie(RopeId id, int end, const RopeAttachment& a) {
    Rope* r = Find(id);
    if (!r) return;
    (end == 0 ? r->desc.startAttach : r->desc.endAttach) = a;
    EndLoadJoint(*r);
    if (!r->torn) CreateLoadJoint(*r);
}

bool RopeWorld::IsTorn(RopeId id) const {
    const Rope* r = Find(id);
    return r && r->torn;
}
int RopeWorld::FirstParticle(RopeId id) const {
    const Rope* r = Find(id);
    return r ? r->first : 0;
}
int RopeWorld::ParticleCount(RopeId id) const {
    const Rope* r = Find(id);
    return r ? r->count : 0;
}
RopeId RopeWorld::RopeOfParticle(int particle) const {
    if (particle < 0 || size_t(particle) >= ropeOf_.size()) return {};
    const std::uint32_t slot = ropeOf_[size_t(particle)];
    if (slot == kNoRope) return {};
    return RopeId{slot, ropes_[slot].generation};
}
float RopeWorld::InverseMass(int particle) const {
    return particle >= 0 && size_t(particle) < w_.size() ? float(w_[size_t(particle)]) : 0.0f;
}
float RopeWorld::CurrentLength(RopeId id) const {
    const Rope* r = Find(id);
    if (!r) return 0;
    float sum = 0;
    for (const RopeElement& e : r->elements)
        sum += float((x_[size_t(e.particle2)] - x_[size_t(e.particle1)]).Length());
    return sum;
}
float RopeWorld::RestLength(RopeId id) const {
    const Rope* r = Find(id);
    if (!r) return 0;
    float sum = 0;
    for (const RopeElement& e : r->elements) sum += e.restLength;
    return sum;
}
physics::JointId RopeWorld::LoadJoint(RopeId id) const {
    const Rope* r = Find(id);
    return r ? r->loadJoint : physics::JointId{};
}
void RopeWorld::Teleport(int particle, const Vector3& p) {
    if (particle < 0 || size_t(particle) >= x_.size()) return;
    x_[size_t(particle)] = V3(p);
    prev_[size_t(particle)] = V3(p);
    xf_[size_t(particle)] = p;
}
void RopeWorld::SetVelocity(int particle, const Vector3& v) {
    if (particle < 0 || size_t(particle) >= v_.size()) return;
    v_[size_t(particle)] = V3(v);
    vf_[size_t(particle)] = v;
}

void RopeWorld::AddCollider(physics::ColliderId c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
}
void RopeWorld::RemoveCollider(physics::ColliderId c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

bool RopeWorld::Tied(const RopeAttachment& a, Vector3& target) const {
    switch (a.kind) {
        case AttachKind::None:
            return false;
        case AttachKind::World:
            target = a.point;
            return true;
        case AttachKind::Body:
            if (!scene_.IsBodyValid(a.body)) return false;
            target = scene_.Position(a.body) + scene_.Rotation(a.body) * a.point;
            return true;
    }
    return false;
}

// The joint limits the distance between the two anchors to the rest length. It needs a valid body
// on one side, so two world ties get no joint.
void RopeWorld::CreateLoadJoint(Rope& r) {
    const RopeAttachment& s = r.desc.startAttach;
    const RopeAttachment& e = r.desc.endAttach;
    if (!r.desc.loadJoint || s.kind == AttachKind::None || e.kind == AttachKind::None) return;
    // Body A must be a body; B may be the world.
    const bool startIsA = s.kind == AttachKind::Body && scene_.IsBodyValid(s.body);
    const RopeAttachment& a = startIsA ? s : e;
    const RopeAttachment& b = startIsA ? e : s;
    if (a.kind != AttachKind::Body || !scene_.IsBodyValid(a.body)) return;
    physics::JointDesc j;
    j.kind = physics::JointKind::Rope;
    j.bodyA = a.body;
    j.anchor = a.point;
    j.autoConfigureConnectedAnchor = false;
    if (b.kind == AttachKind::Body && scene_.IsBodyValid(b.body)) j.bodyB = b.body;
    j.connectedAnchor = b.point;
    j.maxDistance = r.restLength;
    r.loadJoint = scene_.CreateJoint(j);
}

void RopeWorld::EndLoadJoint(Rope& r) {
    if (r.loadJoint.IsNull()) return;
    if (scene_.IsJointValid(r.loadJoint)) scene_.DestroyJoint(r.loadJoint);
    r.loadJoint = physics::kInvalidId;
}

// Runs once per step, from the positions at its start. Each hit is kept as a plane, fixed for the
// step, so the substeps need a dot product and not a new query.
void RopeWorld::FindCandidates(float h) {
    candidates_.clear();
    swept_.clear();
    for (physics::ColliderId c : colliders_) {
        Vector3 lo, hi;
        if (!scene_.IsColliderValid(c) || !scene_.ColliderBounds(c, lo, hi)) continue;
        const physics::BodyId body = scene_.BodyOf(c);
        const bool fast = scene_.IsContinuous(body);
        for (std::uint32_t slot = 0; slot < ropes_.size(); ++slot) {
            const Rope& r = ropes_[slot];
            if (!r.alive) continue;
            // A rope does not collide with what it is tied to: its ends sit
            // on that body's surface.
            if ((r.desc.startAttach.kind == AttachKind::Body && r.desc.startAttach.body == body) ||
                (r.desc.endAttach.kind == AttachKind::Body && r.desc.endAttach.body == body))
                continue;
            for (int i = r.first; i < r.first + r.count; ++i) {
                const Vector3 p = x_[size_t(i)].f();
                // A particle of radius 0.03 m at 2 m/s in a step of 0.02 s gets 0.03 + 0.04 + 0.02
                // = 0.09 m of reach.
                const float reach =
                    r.desc.radius + float(v_[size_t(i)].Length()) * h + kCandidateMargin;
                if (!Overlaps(lo, hi, p, reach)) continue;
                physics::ShapeContact sc;
                if (!scene_.CapsuleContact(c, p, p, r.desc.radius, sc)) continue;
                if (sc.distance > reach - r.desc.radius) continue;
                // The plane of the collider's surface, facing the particle.
                Candidate k;
                k.collider = c;
                k.body = body;
                k.particle = i;
                k.rope = slot;
                k.point = V3(sc.point);
                k.normal = V3(sc.normal);
                k.inverseMass = scene_.InverseMassAt(body, sc.point, sc.normal);
                k.impulse = {};
                k.touched = false;
                candidates_.push_back(k);
            }
        }
        if (fast) SweepFastColliders(c, body, lo, hi);
    }
}

// Finds links that a fast collider crosses along its path. The hits are only reported; they push
// neither particle nor body. Each link gives at most one hit per collider, at the first
// overlapping pose.
void RopeWorld::SweepFastColliders(physics::ColliderId c, physics::BodyId body, const Vector3& lo,
                                   const Vector3& hi) {
    for (std::uint32_t slot = 0; slot < ropes_.size(); ++slot) {
        Rope& r = ropes_[slot];
        if (!r.alive) continue;
        // Poses no farther apart than the rope is thick, so the blade cannot
        // step over it.
        const float spacing = 2 * r.desc.radius;
        const int samples = scene_.SweepSamples(body, spacing);
        if (samples < 2) continue;
        // The path may reach this far outside the bounds of the pose now.
        const float travel = spacing * float(samples);
        for (const RopeElement& e : r.constraints) {
            const Vector3 a = x_[size_t(e.particle1)].f();
            const Vector3 b = x_[size_t(e.particle2)].f();
            const Vector3 mid = (a + b) * 0.5f;
            const float half = Length(b - a) * 0.5f;
            // Tests a sphere around the link's midpoint, widened by the path: a 0.2 m link of
            // radius 0.03 m with 10 samples 0.06 m apart gets 0.1 + 0.03 + 0.6 = 0.73 m.
            if (!Overlaps(lo, hi, mid, half + r.desc.radius + travel)) continue;
            for (int s = 1; s <= samples; ++s) {
                physics::ShapeContact sc;
                if (!scene_.CapsuleContact(c, a, b, r.desc.radius, sc, float(s) / float(samples)))
                    continue;
                if (sc.distance > 0) continue;
                RopeContact hit;
                hit.collider = c;
                hit.particle = e.particle2;
                hit.rope = RopeId{slot, r.generation};
                hit.point = sc.point;
                hit.normal = sc.normal;
                hit.swept = true;
                swept_.push_back(hit);
                break;
            }
        }
    }
}

// Pulls an end particle onto its tie, sharing the gap by inverse mass. The body itself does not
// move until ApplyPulls, so offset records how far it would have given way and shifts the goal for
// later solves in the step, while pull sums the matching mass times distance. Inverse masses 10
// and 2.5 with a gap of 0.05 m give dl = 0.004: the particle moves 0.04 m, the offset 0.01 m, and
// they meet.
void RopeWorld::SolveTie(int particle, const RopeAttachment& a, const V3& target, V3& offset,
                         V3& pull) {
    V3& x = x_[size_t(particle)];
    const double wp = w_[size_t(particle)];
    const bool pulls = a.pushBack && a.kind == AttachKind::Body;
    const V3 goal = target + offset;
    const V3 d = x - goal;
    const double dist = d.Length();
    if (dist < 1e-12) return;
    const V3 n = d * (1.0 / dist);
    const double wb = pulls ? double(scene_.InverseMassAt(a.body, target.f(), n.f())) : 0.0;
    if (wp + wb <= 0) return;
    // C = |x - goal|, to 0: the particle and the body's give share it.
    const double dl = dist / (wp + wb);
    x = x - n * (wp * dl);
    if (wb > 0) {
        offset = offset + n * (wb * dl);
        pull = pull + n * dl;
    }
}

// Makes one pass in which each link sees the corrections of those before it. lambda gathers a
// link's corrections over the iterations of a substep, so that compliance, and not the iteration
// count, governs the stretch. With compliance 0, rest length 0.2 m, distance 0.26 m and both
// inverse masses 10, dl = -0.06 / 20 = -0.003 and each particle moves 0.03 m toward the other.
void RopeWorld::SolveLinks(Rope& r, double alphaTilde) {
    for (size_t k = 0; k < r.constraints.size(); ++k) {
        const RopeElement& e = r.constraints[k];
        V3& a = x_[size_t(e.particle1)];
        V3& b = x_[size_t(e.particle2)];
        const double wa = w_[size_t(e.particle1)], wb = w_[size_t(e.particle2)];
        const V3 d = b - a;
        const double dist = d.Length();
        // Two particles on one point give the link no direction; the
        // neighbours separate them in a later substep.
        if (dist < 1e-12 || wa + wb <= 0) continue;
        const V3 n = d * (1.0 / dist);
        const double C = dist - double(e.restLength);
        double& lambda = lambda_[k];
        const double dl = (-C - alphaTilde * lambda) / (wa + wb + alphaTilde);
        lambda += dl;
        a = a - n * (wa * dl);
        b = b + n * (wb * dl);
    }
}

void RopeWorld::SolveContacts(float hs) {
    for (Candidate& k : candidates_) {
        const Rope& r = ropes_[k.rope];
        V3& x = x_[size_t(k.particle)];
        const double C = (x - k.point).Dot(k.normal) - double(r.desc.radius);
        if (C >= 0) continue;
        k.touched = true;
        const double wp = w_[size_t(k.particle)];
        if (wp <= 0) continue;
        const V3 before = x;
        x = x - k.normal * C;
        // Friction against the substep's sliding, at most mu times the push.
        const V3 moved = x - prev_[size_t(k.particle)];
        const V3 slide = moved - k.normal * moved.Dot(k.normal);
        const double slideLen = slide.Length();
        if (slideLen > 1e-12) {
            // A particle of radius 0.03 m centred 0.01 m from the plane has C = -0.02 and was
            // pushed out by 0.02 m. Friction 0.4 then allows 0.008 m, so a slide of 0.01 m shrinks
            // to 0.002 m, and one below the limit is cancelled.
            const double limit = double(r.desc.friction) * -C;
            x = x - slide * std::min(1.0, limit / slideLen);
        }
        // The body feels the opposite of the particle's change of momentum.
        if (k.inverseMass > 0) k.impulse = k.impulse - (x - before) * (1.0 / (wp * double(hs)));
    }
}

void RopeWorld::ApplyPulls(float h) {
    for (Rope& r : ropes_) {
        if (!r.alive) continue;
        const RopeAttachment* ties[2] = {&r.desc.startAttach, &r.desc.endAttach};
        V3* pulls[2] = {&r.startPull, &r.endPull};
        for (int t = 0; t < 2; ++t) {
            const RopeAttachment& a = *ties[t];
            const Vector3 pull = pulls[t]->f();
            if (a.kind == AttachKind::Body && a.pushBack && scene_.IsBodyValid(a.body)) {
                const Vector3 at = scene_.Position(a.body) + scene_.Rotation(a.body) * a.point;
                // The body's give over the step, as in any position-based
                // step: it moves by it now and keeps the speed of that move
                // (pull, kg m, over the step's time is the impulse).
                scene_.DisplaceAtPosition(a.body, pull, at);
                scene_.AddForceAtPosition(a.body, pull * (1.0f / h), at,
                                          physics::ForceMode::Impulse);
            }
            *pulls[t] = {};
        }
        // DisplaceAtPosition has now moved the body itself, so the offsets that stood in for that
        // motion start again at zero.
        r.startOffset = {};
        r.endOffset = {};
    }
    for (const Candidate& k : candidates_)
        if (k.inverseMass > 0 && k.impulse.Length() > 0)
            scene_.AddForceAtPosition(k.body, k.impulse.f(), k.point.f(),
                                      physics::ForceMode::Impulse);
}

// Touched candidates come first, then the swept hits. The swept ones are not matched against the
// others, so one particle can appear in both forms.
void RopeWorld::Report() {
    contacts_.clear();
    for (const Candidate& k : candidates_) {
        if (!k.touched) continue;
        bool seen = false;
        for (const RopeContact& c : contacts_)
            if (c.collider == k.collider && c.particle == k.particle) seen = true;
        if (seen) continue;
        RopeContact c;
        c.collider = k.collider;
        c.particle = k.particle;
        c.rope = RopeId{k.rope, ropes_[k.rope].generation};
        c.point = k.point.f();
        c.normal = k.normal.f();
        contacts_.push_back(c);
    }
    for (const RopeContact& s : swept_) contacts_.push_back(s);
}

void RopeWorld::Step(float h) {
    // Written this way, the test turns away NaN as well as zero and negative times; the contacts
    // of the last step then stay in place.
    if (!(h > 0)) return;
    FindCandidates(h);
    const double hs = double(h) / substeps_;
    const V3 g(gravity_);
    for (int step = 0; step < substeps_; ++step) {
        for (size_t i = 0; i < x_.size(); ++i) {
            if (w_[i] <= 0 || ropeOf_[i] == kNoRope) continue;
            const double damping = std::max(0.0f, ropes_[ropeOf_[i]].desc.damping);
            // Dividing by 1 + damping * hs slows the particle without reversing it, however large
            // the damping.
            v_[i] = (v_[i] + g * hs) * (1.0 / (1.0 + damping * hs));
            prev_[i] = x_[i];
            x_[i] = x_[i] + v_[i] * hs;
        }
        for (Rope& r : ropes_) {
            if (!r.alive) continue;
            // Scaling by the substep time squared keeps the stretch tied to the compliance when
            // the substep count changes: 1e-6 m/N at 0.002 s gives 0.25.
            const double alphaTilde = double(r.desc.compliance) / (hs * hs);
            // The multipliers belong to one rope in one substep; left-over values would count as
            // correction already made.
            std::fill(lambda_.begin(), lambda_.begin() + long(r.constraints.size()), 0.0);
            for (int it = 0; it < iterations_; ++it) {
                Vector3 target;
                if (Tied(r.desc.startAttach, target))
                    SolveTie(r.first, r.desc.startAttach, V3(target), r.startOffset, r.startPull);
                if (Tied(r.desc.endAttach, target))
                    SolveTie(r.first + r.count - 1, r.desc.endAttach, V3(target), r.endOffset,
                             r.endPull);
                SolveLinks(r, alphaTilde);
            }
        }
        // Contacts come after the links, so a link cannot drag a particle back into a collider
        // within the same substep.
        SolveContacts(float(hs));
        // Velocity comes from the corrected positions, so ties, links and contacts change the
        // speed without terms of their own. It needs prev_ as set at the start of this substep.
        for (size_t i = 0; i < x_.size(); ++i)
            if (w_[i] > 0 && ropeOf_[i] != kNoRope) v_[i] = (x_[i] - prev_[i]) * (1.0 / hs);
    }
    ApplyPulls(h);
    Mirror();
    Report();
}

}  // namespace zk::rope
