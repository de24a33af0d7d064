// Queries against the colliders of the world: rotated-box overlaps and ray casts.
#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.hpp"

namespace platform {

namespace {

using Impl = PhysicsWorld::Impl;

// Shared test of both queries, run on the collider id that a Bullet hit resolves to. The layer
// mask holds one bit per layer: with a mask of 0b1010, colliders on layers 1 and 3 pass and one on
// layer 2 does not.
bool accepts(const Impl& w, int c, uint32_t layerMask, bool includeTriggers) {
    if (c < 0) return false;
    const auto& rec = w.colliders[static_cast<size_t>(c)];
    if (rec.collider == nullptr) return false;
    if (rec.trigger && !includeTriggers) return false;
    // A layer outside the range is tested as layer 0, which also keeps the shift below from being
    // negative or too wide.
    if (rec.layer < 0 || rec.layer >= kLayerCount) return (layerMask & 1u) != 0;
    return ((layerMask >> rec.layer) & 1u) != 0;
}

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const Impl& w, const btCollisionObject& probe, uint32_t mask, bool triggers)
        : w_(w), probe_(probe), mask_(mask), triggers_(triggers) {}

    // Skips bodies without colliders, whose placeholder sphere must not be found. Layer and
    // trigger are tested later, per collider, since one sim can hold several colliders with
    // different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* s = Impl::simOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return s != nullptr && !s->colliders.empty();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet may report points still slightly apart; only touching (0) or penetrating
        // (negative) ones count as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the pair in either order, so the other object and its child index must
        // be picked from the same side.
        bool firstIsProbe = w0->getCollisionObject() == &probe_;
        const btCollisionObject* other =
            firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* s = Impl::simOf(other);
        if (s == nullptr) return 0;
        int c = s->colliderAt(firstIsProbe ? i1 : i0);
        if (!accepts(w_, c, mask_, triggers_)) return 0;
        // One collider can yield several contact points but is listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    std::vector<int> found;

private:
    const Impl& w_;
    const btCollisionObject& probe_;
    uint32_t mask_;
    bool triggers_;
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const Impl& w, const btVector3& from, const btVector3& to, uint32_t mask,
                bool triggers)
        : ClosestRayResultCallback(from, to), w_(w), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* s = Impl::simOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return s != nullptr && !s->colliders.empty();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        auto* s = Impl::simOf(r.m_collisionObject);
        // Compound shapes report the child's index here; a plain shape brings no shape info and
        // stands for child 0.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        int c = s ? s->colliderAt(index) : -1;
        // Returning the fraction unchanged leaves the ray unshortened, so a rejected collider does
        // not hide those behind it.
        if (!accepts(w_, c, mask_, triggers_)) return m_closestHitFraction;
        // Bullet reports only hits nearer than the closest so far, so the last accepted one wins.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    int collider = -1;

private:
    const Impl& w_;
    uint32_t mask_;
    bool triggers_;
};

}  // namespace

void PhysicsWorld::applyPending() {
    impl_->sync();
    impl_->pushPlacements();
}

std::vector<Collider*> PhysicsWorld::overlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, uint32_t layerMask,
                                                bool includeTriggers) {
    Impl& w = *impl_;
    // Sync comes first because it may destroy and rebuild the objects that the push then moves.
    // Together they let a query see changes made since the last step.
    w.sync();
    w.pushPlacements();
    // Negative extents are mirrored and flat ones get a minimal thickness: (-1, 0, 2) becomes (1,
    // 0.0001, 2).
    btBoxShape box(toBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
    box.setMargin(0.0f);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(toBt(rotation), toBt(center)));
    OverlapCallback cb(w, probe, layerMask, includeTriggers);
    w.world.contactTest(&probe, cb);
    // Bullet's own order follows the history of its broadphase tree; the scene's does not.
    std::sort(cb.found.begin(), cb.found.end(), [&w](int a, int b) {
        return w.colliders[static_cast<size_t>(a)].order <
               w.colliders[static_cast<size_t>(b)].order;
    });
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (int c : cb.found)
        out.push_back(w.colliders[static_cast<size_t>(c)].collider);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) {
    Impl& w = *impl_;
    w.sync();
    w.pushPlacements();
    // Infinity and NaN both become 1e5, as Bullet needs a finite end point; a negative distance
    // becomes 0.
    float length = std::isfinite(maxDistance) ? std::max(maxDistance, 0.0f) : 1e5f;
    // A zero direction cannot be normalized, so kForward stands in for it.
    Vec3 dir = glm::length(ray.direction) > 0.0f ? glm::normalize(ray.direction) : kForward;
    btVector3 from = toBt(ray.origin), to = toBt(ray.origin + dir * length);
    RayCallback cb(w, from, to, layerMask, includeTriggers);
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit() || cb.collider < 0) return std::nullopt;
    RaycastHit hit;
    hit.collider = w.colliders[static_cast<size_t>(cb.collider)].collider;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
    // The fraction runs from 0 to 1 along the ray, and dir has unit length: 0.25 of a 20-unit ray
    // is a distance of 5.
    hit.distance = cb.m_closestHitFraction * length;
    return hit;
}

}  // namespace platform
