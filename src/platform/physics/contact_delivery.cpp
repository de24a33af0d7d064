// Touching pairs of a step and the begin, stay and end callbacks made from them.
//
// Pairs are keyed by the two colliders' creation indices, so rebuilding a body's Bullet objects
// (a collider switched from trigger to solid, a body made kinematic) does not end its contacts,
// and a step's events go out in an order the scene fixes: by the older collider of each pair,
// then the younger, each pair to its older side first. Slot numbers and addresses, which depend
// on what ran before, never decide it.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/physics/world_impl.hpp"
#include "platform/scene/object.hpp"

namespace platform {

namespace {

bool receives(const Object* o) {
    return o && o->activeInHierarchy() && !o->isDestroying();
}

Vec3 velocityOf(const PhysicsWorld::Impl& w, const btCollisionObject* o) {
    // A contact's velocity is the one the bodies met with, before the solver stopped them.
    const auto* sim = PhysicsWorld::Impl::simOf(o);
    if (sim && sim->kind == SimKind::Dynamic)
        return w.bodies[static_cast<size_t>(sim->body)].velocityBefore;
    const btRigidBody* body = btRigidBody::upcast(o);
    return body ? fromBt(body->getLinearVelocity()) : Vec3(0.0f);
}

// The same nine numbers to the bit (a matrix equal by value may still differ in the sign of a
// zero, and what is worked out from it with it).
bool sameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::bit_cast<uint32_t>(a[r][c]) != std::bit_cast<uint32_t>(b[r][c])) return false;
    return true;
}

// Collects every trigger a swept body passes (the sweep would otherwise stop at the first).
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(PhysicsWorld::Impl& w, const PhysicsWorld::Impl::Sim& self,
                  std::vector<int>& hits)
        : hits(hits), w_(w), self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other =
            PhysicsWorld::Impl::simOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (other == nullptr || other == &self_) return false;
        return (self_.trigger || other->trigger) && w_.simsInteract(self_, *other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        auto* other = PhysicsWorld::Impl::simOf(r.m_hitCollisionObject);
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        int c = other ? other->colliderAt(index) : -1;
        if (c >= 0) hits.push_back(c);
        return m_closestHitFraction;  // keep looking: every trigger along the way counts
    }

    /// The world's list, cleared by the caller, so sweeps allocate nothing once it has grown.
    std::vector<int>& hits;

private:
    PhysicsWorld::Impl& w_;
    const PhysicsWorld::Impl::Sim& self_;
};

}  // namespace

void PhysicsWorld::Impl::addTouch(int a, int b, const btManifoldPoint* point) {
    const ColliderRec& ra = colliders[static_cast<size_t>(a)];
    const ColliderRec& rb = colliders[static_cast<size_t>(b)];
    if (ra.collider == nullptr || rb.collider == nullptr) return;
    int la = std::clamp(ra.layer, 0, kLayerCount - 1),
        lb = std::clamp(rb.layer, 0, kLayerCount - 1);
    if (!((layerMatrix[static_cast<size_t>(la)] >> lb) & 1u)) return;
    bool swapped = ra.order != rb.order ? ra.order > rb.order : a > b;
    if (swapped) std::swap(a, b);
    PairKey key{colliders[static_cast<size_t>(a)].order, colliders[static_cast<size_t>(b)].order, a,
                b};
    if (current.empty() || current.back().key != key) {
        PairRec p;
        p.key = key;
        p.a = a;
        p.b = b;
        p.trigger = ra.trigger || rb.trigger;
        p.firstContact = static_cast<uint32_t>(contacts.size());
        current.push_back(p);
    }
    if (point == nullptr) return;
    PairRec& p = current.back();
    if (p.firstContact + p.contactCount != contacts.size()) return;  // merged later by key
    // Bullet's normal points from the manifold's second body towards its first; ours points
    // towards the pair's first collider.
    bool firstIsA = !swapped;
    ContactPoint cp;
    cp.point = fromBt(point->getPositionWorldOnB());
    cp.normal = fromBt(point->m_normalWorldOnB) * (firstIsA ? 1.0f : -1.0f);
    cp.separation = point->getDistance();
    contacts.push_back(cp);
    ++p.contactCount;
}

void PhysicsWorld::Impl::gatherPairs() {
    current.clear();
    contacts.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Sim* s0 = simOf(o0);
        Sim* s1 = simOf(o1);
        if (s0 == nullptr || s1 == nullptr) continue;
        bool trigger = s0->trigger || s1->trigger;
        // Between two single colliders every point names the same pair: a trigger needs one.
        bool onePair = trigger && s0->colliders.size() == 1 && s1->colliders.size() == 1;
        size_t before = current.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > 0.0f) continue;
            int c0 = s0->colliderAt(p.m_index0), c1 = s1->colliderAt(p.m_index1);
            if (c0 < 0 || c1 < 0 || c0 == c1) continue;
            addTouch(c0, c1, trigger ? nullptr : &p);  // c0 is on the manifold's body 0
            if (onePair) break;
        }
        if (!trigger)
            for (size_t k = before; k < current.size(); ++k) {
                PairRec& pr = current[k];
                const btCollisionObject* oa =
                    colliders[static_cast<size_t>(pr.a)].sim == o0->getUserIndex() ? o0 : o1;
                const btCollisionObject* ob = oa == o0 ? o1 : o0;
                pr.relativeVelocity = velocityOf(*this, oa) - velocityOf(*this, ob);
            }
        // A no-response point can outlive the overlap along the motion and delay the end by
        // steps; the next step finds the real ones again. A pair asleep on both sides is not
        // tested again, so its points are kept.
        if (trigger && (o0->isActive() || o1->isActive())) m->clearManifold();
    }
}

void PhysicsWorld::Impl::gatherSweepPartners() {
    // One pass over the broadphase's pairs instead of a walk of its trees for every sweep.
    sweepOfSim.resize(sims.size(), -1);
    for (size_t k = 0; k < sweeps.size(); ++k)
        sweepOfSim[static_cast<size_t>(sweeps[k].sim)] = static_cast<int>(k);
    sweepPartners.clear();
    const btBroadphasePairArray& pairs =
        broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    auto sweepOf = [&](const btCollisionObject* o) {
        int sid = o->getUserIndex();
        return sid >= 0 && static_cast<size_t>(sid) < sweepOfSim.size()
                   ? sweepOfSim[static_cast<size_t>(sid)]
                   : -1;
    };
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (int k = sweepOf(o0); k >= 0) sweepPartners.push_back({k, o1});
        if (int k = sweepOf(o1); k >= 0) sweepPartners.push_back({k, o0});
    }
    // Grouped by sweep, each group in the pairs' order.
    partnersStart.assign(sweeps.size() + 1, 0);
    for (const auto& [k, o] : sweepPartners)
        ++partnersStart[static_cast<size_t>(k) + 1];
    for (size_t k = 0; k < sweeps.size(); ++k)
        partnersStart[k + 1] += partnersStart[k];
    partnersBySweep.resize(sweepPartners.size());
    for (const auto& [k, o] : sweepPartners)
        partnersBySweep[partnersStart[static_cast<size_t>(k)]++] = o;
    for (size_t k = sweeps.size(); k > 0; --k)
        partnersStart[k] = partnersStart[k - 1];
    partnersStart[0] = 0;
    for (const Sweep& sw : sweeps)
        sweepOfSim[static_cast<size_t>(sw.sim)] = -1;
}

void PhysicsWorld::Impl::sweepTriggers() {
    if (sweeps.empty()) return;
    gatherSweepPartners();
    gatherSweepTouches();
    for (size_t k = 0; k < sweeps.size(); ++k) {
        const Sweep& sw = sweeps[k];
        Sim* s = sims[static_cast<size_t>(sw.sim)].get();
        if (s == nullptr || s->sweepShape == nullptr || s->colliders.size() != 1) continue;
        auto touching = std::equal_range(
            sweepTouches.begin(), sweepTouches.end(), std::pair<int, int>(static_cast<int>(k), 0),
            [](const std::pair<int, int>& x, const std::pair<int, int>& y) {
                return x.first < y.first;
            });
        btTransform from = sw.from * s->sweepOffset;
        btTransform to = s->object->getWorldTransform() * s->sweepOffset;
        if ((to.getOrigin() - from.getOrigin()).length2() <= 0.0f) continue;
        sweepHits.clear();
        SweepCallback cb(*this, *s, sweepHits);
        // The box the cast shape sweeps, as Bullet's sweep works it out. It depends only on
        // the turn at both ends, which most fast bodies keep from step to step.
        if (!s->sweepBoxKept || !sameBits(from.getBasis(), s->sweepFromBasis) ||
            !sameBits(to.getBasis(), s->sweepToBasis)) {
            btVector3 linear, angular;
            btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
            btTransform turn = btTransform::getIdentity();
            turn.setRotation(from.getRotation());
            s->sweepShape->calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f,
                                                 s->sweepBoxMin, s->sweepBoxMax);
            s->sweepFromBasis = from.getBasis();
            s->sweepToBasis = to.getBasis();
            s->sweepBoxKept = true;
        }
        const btVector3& castMin = s->sweepBoxMin;
        const btVector3& castMax = s->sweepBoxMax;
        btVector3 sweptMin = from.getOrigin(), sweptMax = from.getOrigin();
        sweptMin.setMin(to.getOrigin());
        sweptMax.setMax(to.getOrigin());
        sweptMin += castMin;
        sweptMax += castMax;
        const btBroadphaseProxy& own = *s->object->getBroadphaseHandle();
        bool inOwnBox = own.m_aabbMin.x() <= sweptMin.x() && own.m_aabbMin.y() <= sweptMin.y() &&
                        own.m_aabbMin.z() <= sweptMin.z() && sweptMax.x() <= own.m_aabbMax.x() &&
                        sweptMax.y() <= own.m_aabbMax.y() && sweptMax.z() <= own.m_aabbMax.z();
        if (!inOwnBox) {
            // The solver turned the body off the course its bounds were made for: anything
            // may lie on the way.
            world.convexSweepTest(s->sweepShape, from, to, cb, 0.0f);
        } else {
            // Whatever the sweep can touch overlaps the body's own bounds, so the broadphase
            // has already paired it with the body.
            for (uint32_t p = partnersStart[k]; p < partnersStart[k + 1]; ++p) {
                btCollisionObject* o = partnersBySweep[p];
                btBroadphaseProxy* proxy = o->getBroadphaseHandle();
                if (!cb.needsCollision(proxy)) continue;
                btVector3 boxMin = proxy->m_aabbMin - castMax, boxMax = proxy->m_aabbMax - castMin;
                btScalar lambda = 1.0f;
                btVector3 normal;
                if (!btRayAabb(from.getOrigin(), to.getOrigin(), boxMin, boxMax, lambda, normal))
                    continue;
                // A single collider the body touches at the end of the step is in this step's
                // pairs already: the sweep could only find it again.
                const Sim* other = simOf(o);
                if (other && other->colliders.size() == 1 &&
                    std::any_of(touching.first, touching.second, [&](const std::pair<int, int>& t) {
                        return t.second == other->colliders[0];
                    }))
                    continue;
                btCollisionWorld::objectQuerySingle(s->sweepShape, from, to, o,
                                                    o->getCollisionShape(), o->getWorldTransform(),
                                                    cb, 0.0f);
            }
        }
        for (int c : cb.hits)
            addTouch(s->colliders[0], c, nullptr);
    }
}

void PhysicsWorld::Impl::gatherSweepTouches() {
    // The step's pairs so far are the manifolds' (a trigger pair's record carries no contacts,
    // so one found again by a sweep adds nothing to it).
    sweepOfCollider.resize(colliders.size(), -1);
    for (size_t k = 0; k < sweeps.size(); ++k)
        if (const Sim* s = sims[static_cast<size_t>(sweeps[k].sim)].get())
            if (s->colliders.size() == 1)
                sweepOfCollider[static_cast<size_t>(s->colliders[0])] = static_cast<int>(k);
    sweepTouches.clear();
    for (const PairRec& p : current) {
        if (int k = sweepOfCollider[static_cast<size_t>(p.a)]; k >= 0)
            sweepTouches.push_back({k, p.b});
        if (int k = sweepOfCollider[static_cast<size_t>(p.b)]; k >= 0)
            sweepTouches.push_back({k, p.a});
    }
    std::sort(sweepTouches.begin(), sweepTouches.end());
    for (const Sweep& sw : sweeps)
        if (const Sim* s = sims[static_cast<size_t>(sw.sim)].get())
            if (s->colliders.size() == 1)
                sweepOfCollider[static_cast<size_t>(s->colliders[0])] = -1;
}

void PhysicsWorld::Impl::diffPairs() {
    // Stable: of two records of one pair (a sweep and a manifold), the first found is kept.
    // Bullet keeps its manifolds in the order they began, which is often the pairs' order.
    // Otherwise sorted by key and then by place found, through kept lists (a stable sort takes
    // a heap buffer each time).
    auto byKey = [](const PairRec& x, const PairRec& y) { return x.key < y.key; };
    if (!std::is_sorted(current.begin(), current.end(), byKey)) {
        pairOrder.resize(current.size());
        for (uint32_t i = 0; i < pairOrder.size(); ++i)
            pairOrder[i] = i;
        std::sort(pairOrder.begin(), pairOrder.end(), [&](uint32_t x, uint32_t y) {
            const PairKey& kx = current[x].key;
            const PairKey& ky = current[y].key;
            return kx < ky || (!(ky < kx) && x < y);
        });
        pairSorted.clear();
        for (uint32_t i : pairOrder)
            pairSorted.push_back(current[i]);
        current.swap(pairSorted);
    }
    size_t w = 0;
    for (size_t r = 0; r < current.size(); ++r) {
        if (w > 0 && current[w - 1].key == current[r].key) {
            if (current[w - 1].contactCount == 0) {
                current[w - 1].firstContact = current[r].firstContact;
                current[w - 1].contactCount = current[r].contactCount;
                current[w - 1].relativeVelocity = current[r].relativeVelocity;
            }
            continue;
        }
        current[w++] = current[r];
    }
    current.resize(w);

    auto push = [&](Phase phase, const PairRec& p) {
        const ColliderRec& ra = colliders[static_cast<size_t>(p.a)];
        const ColliderRec& rb = colliders[static_cast<size_t>(p.b)];
        Event e;
        e.phase = phase;
        e.trigger = p.trigger;
        e.rawA = ra.collider;
        e.rawB = rb.collider;
        e.objectA = Ref<Object>(&ra.collider->object());
        e.objectB = Ref<Object>(&rb.collider->object());
        if (phase != Phase::Exit) {
            e.firstContact = p.firstContact;
            e.contactCount = p.contactCount;
            e.relativeVelocity = p.relativeVelocity;
        }
        events.push_back(e);
    };
    size_t i = 0, j = 0;
    while (i < current.size() || j < previous.size()) {
        if (j == previous.size() || (i < current.size() && current[i].key < previous[j].key)) {
            push(Phase::Enter, current[i++]);
        } else if (i == current.size() || previous[j].key < current[i].key) {
            push(Phase::Exit, previous[j++]);
        } else {
            push(Phase::Stay, current[i]);
            ++i;
            ++j;
        }
    }
    previous.swap(current);
    current.clear();
}

void PhysicsWorld::Impl::endPairsOf(int id) {
    for (const PairRec& p : previous) {
        if (p.a != id && p.b != id) continue;
        const ColliderRec& ra = colliders[static_cast<size_t>(p.a)];
        const ColliderRec& rb = colliders[static_cast<size_t>(p.b)];
        Event e;
        e.phase = Phase::Exit;
        e.trigger = p.trigger;
        e.rawA = ra.collider;
        e.rawB = rb.collider;
        e.objectA = Ref<Object>(&ra.collider->object());
        e.objectB = Ref<Object>(&rb.collider->object());
        events.push_back(e);
    }
    std::erase_if(previous, [id](const PairRec& p) { return p.a == id || p.b == id; });
}

void PhysicsWorld::Impl::deliverAll() {
    if (delivering) return;  // the running loop picks up what was queued
    delivering = true;
    for (size_t k = 0; k < events.size(); ++k) {
        Event e = events[k];  // the list may grow while we deliver
        deliver(e);
    }
    events.clear();
    delivering = false;
}

void PhysicsWorld::Impl::deliver(const Event& e) {
    // Every collider named by an event was in the world when the event was made. One that
    // has left the scene since (destroyed at once by a callback) stays in memory until the
    // end of the frame, so it is still handed out, but only to receivers that remain.
    if (receives(e.objectA.get())) deliverSide(e.objectA, *e.rawB, e, 1.0f);
    if (receives(e.objectB.get())) deliverSide(e.objectB, *e.rawA, e, -1.0f);
}

void PhysicsWorld::Impl::deliverSide(const Ref<Object>& receiver, Collider& other, const Event& e,
                                     float sign) {
    if (!e.trigger) {
        collision.collider = &other;
        collision.object = &other.object();
        collision.relativeVelocity = e.relativeVelocity * sign;
        collision.contacts.clear();
        for (uint32_t i = 0; i < e.contactCount; ++i) {
            ContactPoint cp = contacts[e.firstContact + i];
            cp.normal *= sign;
            collision.contacts.push_back(cp);
        }
    }
    size_t n = receiver.get()->components().size();
    for (size_t i = 0; i < n; ++i) {
        Object* o = receiver.get();
        if (!receives(o) || i >= o->components().size()) return;
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (e.trigger) {
            switch (e.phase) {
                case Phase::Enter:
                    c->onTriggerEnter(other);
                    break;
                case Phase::Stay:
                    c->onTriggerStay(other);
                    break;
                case Phase::Exit:
                    c->onTriggerExit(other);
                    break;
            }
        } else {
            switch (e.phase) {
                case Phase::Enter:
                    c->onCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    c->onCollisionStay(collision);
                    break;
                case Phase::Exit:
                    c->onCollisionExit(collision);
                    break;
            }
        }
    }
}

}  // namespace platform
