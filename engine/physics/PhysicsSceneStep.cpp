// PhysicsScene::Step and its phases: forces in, one Bullet step, joints that
// break, then contacts (Bullet's manifolds and our own sweeps of continuous
// bodies) sorted into enter, stay and exit events.
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSceneImpl.h"

namespace zk::physics {

namespace {

struct SweepCallback : btCollisionWorld::ContactResultCallback {
    const PairFilter* filter = nullptr;
    const btCollisionObject* self = nullptr;
    const btCollisionObject* probe = nullptr;
    std::vector<SweepHit>* hits = nullptr;
    // Takes the place of Bullet's default group and mask test. The filter is asked about self, the
    // real body, because the probe only lends its pose and is never added to the world.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || o == probe) return false;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return filter->Allowed(self, o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap between the shapes, so only touching or overlapping points
        // become hits.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order. Its normal points from B toward A, so it
        // is negated when the probe is B. That way the stored normal points toward the probe and
        // the stored point lies on the other object.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        btVector3 n = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // A negative child index means the shape is not part of a compound; it is stored as child
        // 0.
        hits->push_back({other->getCollisionObject(), std::max(0, other->m_index),
                         probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA(), n,
                         cp.getDistance()});
        return 0;
    }
};

}  // namespace

void PhysicsScene::Step(float h) {
    Impl& m = *impl_;
    // Runs before the check on h, so a step of zero, negative or NaN length still drops the
    // previous step's events. Such a call leaves the pairs table alone and reports no exits.
    m.RecycleEvents();
    if (!(h > 0)) return;
    const PhysicsThreads::Awake awake;  // waking now overlaps the serial part
    m.PrepareBodies();
    m.PullSpringJoints();
    // With zero substeps allowed, Bullet takes a single step of length h instead of saving up time
    // for fixed ones. Forces must be applied before this call.
    m.world.stepSimulation(h, 0, h);
    m.EndWorldDrives();
    m.BreakJoints();
    // Maps a pair key to its index in events. Both collectors below add to it, so it is emptied
    // once, before the first of them, and read by ClassifyContacts after the second.
    m.touching.Clear();
    m.CollectManifoldContacts();
    m.SweepContinuousBodies();
    m.ClassifyContacts();
}

void PhysicsScene::Impl::RecycleEvents() {
    for (ContactEvent& e : events) {
        // clear() keeps the array's capacity, which is what makes it worth pooling for NewEvent.
        e.points.clear();
        sparePoints.push_back(std::move(e.points));
    }
    events.clear();
    breaks.clear();
}

void PhysicsScene::Impl::PrepareBodies() {
    for (BodyRecord& b : bodies) {
        if (!b.alive) continue;
        btRigidBody& rb = *b.rb;
        // Taken before the solver runs, which would already have removed the approach speed that
        // RecordContact needs. Static and kinematic bodies are recorded too, as they can be either
        // side of a contact.
        b.preLinear = rb.getLinearVelocity();
        b.preAngular = rb.getAngularVelocity();
        b.preTransform = rb.getCenterOfMassTransform();
        if (b.kind != BodyKind::Dynamic) continue;
        if (!b.pendingLinearAccel.fuzzyZero()) rb.applyCentralForce(b.pendingLinearAccel * b.mass);
        if (!b.pendingAngularAccel.fuzzyZero()) {
            // Inertia is diagonal only in the body's own frame, so the acceleration is turned into
            // that frame, divided by the inverse inertia and turned back. With an inverse of 0.5,
            // an acceleration of 3 needs a torque of 6. An axis with zero inverse inertia cannot
            // be turned and gets no torque, which also avoids dividing by zero.
            btVector3 inv = rb.getInvInertiaDiagLocal();
            btMatrix3x3 R = rb.getCenterOfMassTransform().getBasis();
            btVector3 local = R.transpose() * b.pendingAngularAccel;
            btVector3 torque(inv.x() > 0 ? local.x() / inv.x() : 0,
                             inv.y() > 0 ? local.y() / inv.y() : 0,
                             inv.z() > 0 ? local.z() / inv.z() : 0);
            rb.applyTorque(R * torque);
        }
        b.pendingLinearAccel.setZero();
        b.pendingAngularAccel.setZero();
    }
}

void PhysicsScene::Impl::PullSpringJoints() {
    for (JointRecord& j : joints) {
        if (!j.alive || j.desc.kind != JointKind::Spring) continue;
        btRigidBody& a = *bodies[j.desc.bodyA.index].rb;
        btVector3 pa = a.getCenterOfMassTransform() * j.frameA;
        btVector3 pb = AnchorB(j);
        btVector3 d = pb - pa;
        btScalar len = d.length();
        // Anchors that nearly coincide give no usable direction, and dividing by their distance
        // would blow up.
        if (len < 1e-6f) continue;
        btVector3 n = d / len;
        // Zero inside the allowed range, positive beyond it, negative below it. With limits 1 and
        // 3, a length of 3.5 gives 0.5 and pulls the anchors together, 0.4 gives -0.6 and pushes
        // them apart, and 2 gives no force.
        btScalar stretch = 0;
        if (len > j.desc.maxDistance) stretch = len - j.desc.maxDistance;
        if (len < j.desc.minDistance) stretch = len - j.desc.minDistance;
        btVector3 va = a.getVelocityInLocalPoint(pa - a.getCenterOfMassPosition());
        btVector3 vb(0, 0, 0);
        btRigidBody* b = j.desc.bodyB != kInvalidId ? bodies[j.desc.bodyB.index].rb.get() : nullptr;
        if (b) vb = b->getVelocityInLocalPoint(pb - b->getCenterOfMassPosition());
        // Positive while the anchors move apart, so the damper then adds to the pull on A. With
        // spring 100, stretch 0.5, damper 2 and a rate of 1, the force is 52 toward B. Inside the
        // range the damper does not act either.
        btScalar closing = (vb - va).dot(n);
        if (stretch == 0) continue;
        btVector3 f = n * (j.desc.spring * stretch + j.desc.damper * closing);
        a.applyForce(f, pa - a.getCenterOfMassPosition());
        if (b && !b->isStaticOrKinematicObject())
            b->applyForce(-f, pb - b->getCenterOfMassPosition());
    }
}

void PhysicsScene::Impl::EndWorldDrives() {
    for (BodyRecord& b : bodies)
        if (b.alive && b.worldDrive) b.worldDrive->SetDrive(DriveDesc{}, DriveError::Angle);
}

// Works in two passes: the first reads the loads the step left and lists the joints over a limit,
// the second loosens them. A joint whose limit constraint is gone is skipped, so it is not
// reported again.
void PhysicsScene::Impl::BreakJoints() {
    const auto count = static_cast<std::uint32_t>(joints.size());
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        JointRecord& j = joints[slot];
        if (!j.alive || !j.limitAdded) continue;
        if (!std::isfinite(j.desc.breakForce) && !std::isfinite(j.desc.breakTorque)) continue;
        float force = JointForce(j).magnitude();
        float torque = JointTorque(j).magnitude();
        if (force > j.desc.breakForce || torque > j.desc.breakTorque)
            breaks.push_back({JointIdAt(slot), j.desc.breakForce, j.desc.userData});
    }
    for (const JointBreakEvent& e : breaks) {
        JointRecord& j = joints[e.joint.index];
        if (j.limitAdded) {
            // The record stays alive; only its constraint leaves the world, and the axes and
            // drives below are released.
            world.removeConstraint(j.limit.get());
            j.limitAdded = false;
        }
        for (int i = 0; i < 3; ++i) j.desc.linear[i] = j.desc.angular[i] = Motion::Free;
        j.drive->SetDrive(DriveDesc{}, DriveError::Angle);
        j.slerp = DriveDesc{};
    }
}

ContactEvent& PhysicsScene::Impl::NewEvent() {
    // Past a peak the pool doubles, so a gathering crowd allocates in a few
    // batches rather than once per new pair.
    if (sparePoints.empty())
        for (size_t i = 0; i < std::max(kContactPairsReserved, events.size()); ++i)
            sparePoints.emplace_back().reserve(kContactPointsReserved);
    // Growing the list can move the events, so a reference from an earlier call must not be kept
    // across this one.
    ContactEvent& e = events.emplace_back();
    e.points = std::move(sparePoints.back());
    sparePoints.pop_back();
    return e;
}

void PhysicsScene::Impl::RecordContact(std::uint32_t ia, std::uint32_t ib, ColliderId ca,
                                       ColliderId cb, const btVector3& pointOnA,
                                       btVector3 normalOnA, btScalar distance, btScalar impulse) {
    // Events are ordered by collider slot; the normal points toward A.
    if (ca.index > cb.index) {
        std::swap(ca, cb);
        std::swap(ia, ib);
        normalOnA = -normalOnA;
    }
    const BodyRecord& A = bodies[ia];
    const BodyRecord& B = bodies[ib];
    bool trigger = A.trigger || B.trigger;
    if (trigger && distance > 0) return;
    std::uint64_t key = PairKey(ca, cb);
    // The index is claimed before the event exists, so NewEvent must append exactly one event
    // right after. Further points of the same pair find that index and join its event.
    auto [index, fresh] = touching.TryEmplace(key, events.size());
    if (fresh) {
        ContactEvent& e = NewEvent();
        e.trigger = trigger;
        e.colliderA = ca;
        e.colliderB = cb;
        e.bodyA = BodyIdAt(ia);
        e.bodyB = BodyIdAt(ib);
        // Velocity at the contact point is the linear part plus spin cross lever arm, all from
        // before the step. Only the pair's first recorded point sets it.
        btVector3 ra = pointOnA - A.preTransform.getOrigin();
        btVector3 rb = pointOnA - B.preTransform.getOrigin();
        btVector3 va = A.preLinear + A.preAngular.cross(ra);
        btVector3 vb = B.preLinear + B.preAngular.cross(rb);
        e.relativeVelocity = ToZk(vb - va);
    }
    ContactEvent& e = events[*index];
    if (e.trigger) return;
    e.points.push_back({ToZk(pointOnA), ToZk(normalOnA), float(distance), float(impulse)});
    e.impulse += ToZk(normalOnA * impulse);
}

void PhysicsScene::Impl::CollectManifoldContacts() {
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
        int n = pm->getNumContacts();
        if (n == 0) continue;
        int ia = pm->getBody0()->getUserIndex(), ib = pm->getBody1()->getUserIndex();
        if (ia < 0 || ib < 0) continue;
        const BodyRecord& A = bodies[size_t(ia)];
        const BodyRecord& B = bodies[size_t(ib)];
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = pm->getContactPoint(k);
            // A point the solver pushed on was touching as far as the step is
            // concerned, however far apart its shapes' margins left it: a hard
            // landing spends much of its impulse there before the points close.
            if (p.getDistance() > kTouchSlop && p.getAppliedImpulse() <= 0) continue;
            // Bullet's normal on body 1 points toward body 0, which is passed as A, as
            // RecordContact expects.
            RecordContact(std::uint32_t(ia), std::uint32_t(ib), ColliderOfChild(A, p.m_index0),
                          ColliderOfChild(B, p.m_index1), p.getPositionWorldOnA(),
                          p.m_normalWorldOnB, p.getDistance(), p.getAppliedImpulse());
        }
    }
}

void PhysicsScene::Impl::SweepContinuousBodies() {
    const auto count = static_cast<std::uint32_t>(bodies.size());
    for (std::uint32_t ia = 0; ia < count; ++ia) {
        BodyRecord& A = bodies[ia];
        if (!A.alive || !A.continuous || A.kind == BodyKind::Static) continue;
        const int samples = SweepSampleCount(A);
        if (samples < 2) continue;
        btCollisionObject probe;
        probe.setCollisionShape(A.shape.shape);
        probe.setUserIndex(int(ia));
        std::vector<SweepHit>& hits = sweepHits;
        hits.clear();
        SweepCallback cb;
        cb.filter = &filter;
        cb.self = A.rb.get();
        cb.probe = &probe;
        cb.hits = &hits;
        // Tests only poses strictly between start and end: 4 samples give 0.25, 0.5 and 0.75 of
        // the step.
        for (int s = 1; s < samples; ++s) {
            probe.setWorldTransform(PoseAlongStep(A, btScalar(s) / samples));
            world.contactTest(&probe, cb);
            if (!hits.empty()) break;  // the first pose that touches
        }
        for (const auto& hit : hits) {
            int ib = hit.other->getUserIndex();
            if (ib < 0) continue;
            // The probe carries A's shape: its child index is A's collider.
            RecordContact(ia, std::uint32_t(ib), ColliderOfChild(A, 0),
                          ColliderOfChild(bodies[size_t(ib)], hit.child), hit.point, hit.normal,
                          hit.distance, 0);
        }
    }
}

void PhysicsScene::Impl::ClassifyContacts() {
    PairTable<PairState>& next = nextPairs;
    next.Clear();
    touching.ForEach([&](std::uint64_t key, size_t index) {
        ContactEvent& e = events[index];
        const PairState* old = pairs.Find(key);
        PairState st;
        if (old) {
            // Carries over the step count and the impact gathered so far.
            st = *old;
            e.phase = ContactPhase::Stay;
        } else {
            e.phase = ContactPhase::Enter;
        }
        st.trigger = e.trigger;
        st.colliderA = e.colliderA;
        st.colliderB = e.colliderB;
        st.bodyA = e.bodyA;
        st.bodyB = e.bodyB;
        // The impact is what stops the approach: the impulse of the first
        // steps, as long as the pair was still closing before the step. A
        // resting pair's support against gravity is not part of it.
        btVector3 closingNormal = e.points.empty() ? btVector3(0, 0, 0) : ToBt(e.points[0].normal);
        // The velocity is B's minus A's and the normal points toward A, so a positive product
        // means approach. If A falls at 3 onto a resting B, the normal is up and the product is 3.
        bool closing = ToBt(e.relativeVelocity).dot(closingNormal) > kImpactClosingSpeed;
        if (st.steps < kImpactSteps && closing) st.impactSum += ToBt(e.impulse);
        ++st.steps;
        e.impactImpulse = ToZk(st.impactSum);
        next.TryEmplace(key, st);
    });
    // Trigger pairs report entry and exit only. Swapping (not erasing) keeps
    // the dropped events' point arrays for the pool.
    size_t kept = 0;
    // Moves the kept events to the front in order. The indices in touching no longer match events
    // after this.
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        if (e.trigger && e.phase == ContactPhase::Stay) continue;
        if (kept != i) std::swap(events[kept], events[i]);
        ++kept;
    }
    for (size_t i = kept; i < events.size(); ++i) {
        events[i].points.clear();
        sparePoints.push_back(std::move(events[i].points));
    }
    events.resize(kept);
    // A pair known from the last step but absent now has ended. Its event is filled from the
    // stored state, as no contact is left to read, and it carries no points.
    pairs.ForEach([&](std::uint64_t key, const PairState& st) {
        if (next.Find(key)) return;
        ContactEvent& e = NewEvent();
        e.phase = ContactPhase::Exit;
        e.trigger = st.trigger;
        e.colliderA = st.colliderA;
        e.colliderB = st.colliderB;
        e.bodyA = st.bodyA;
        e.bodyB = st.bodyB;
        e.impactImpulse = ToZk(st.impactSum);
    });
    // This step's pairs become the ones the next step compares with; the old table is reused and
    // cleared then.
    pairs.Swap(next);
}

}  // namespace zk::physics
