// The physics world's interface: stepping, layers, registration of colliders and bodies, and
// body state; the simulation behind it lives in physics_simulation.cpp.
#include "platform/physics/physics_world.hpp"

#include <cassert>

#include "platform/engine/engine.hpp"
#include "platform/physics/bullet_memory.hpp"
#include "platform/physics/world_impl.hpp"
#include "platform/scene/object.hpp"

namespace platform {

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine)
    : impl_((useBlockPoolForBullet(), std::make_unique<Impl>(engine))) {}
// Defined here, where Impl is a complete type; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::simulate(float step) {
    Impl& w = *impl_;
    // A zero or negative step leaves before sync, so pending changes stay queued for the next step
    // or query.
    if (step <= 0.0f) return;
    w.sync();
    w.pushColliders();

    // Bodies moved by hand follow their nodes; bodies fast enough to pass through a thin
    // trigger within one step are swept after it.
    w.sweeps.clear();
    // movingBodies lists just the bodies that have a dynamic Bullet body, which is why both loops
    // use b.body without a null check.
    for (int id : w.movingBodies) {
        Impl::BodyRec& b = w.bodies[static_cast<size_t>(id)];
        w.followNode(b);
        btRigidBody* body = b.body;
        // Has to be read before the solve, which changes the velocity; contacts report the speed
        // at impact, not the speed after the bounce.
        b.velocityBefore = fromBt(body->getLinearVelocity());
        // Compares the distance the body is about to cover with its limit. With a step of 0.02 and
        // a limit of 0.1, a speed of 6 gives 0.12 and is swept, while 4 gives 0.08 and is not. The
        // transform saved is the start of the sweep, so it must be taken after followNode and
        // before the step.
        if (b.sweepDistance >= 0.0f && body->getLinearVelocity().length() * step > b.sweepDistance)
            w.sweeps.push_back({b.sim, body->getWorldTransform()});
    }

    w.balanceAfterBulk(false);
    // Zero substeps makes Bullet advance once by exactly the step given, with no time carried over
    // to a later call and no interpolated transforms.
    w.world.stepSimulation(step, 0, step);

    for (int id : w.movingBodies) {
        Impl::BodyRec& b = w.bodies[static_cast<size_t>(id)];
        // A sleeping body has not moved, so its node is left alone and its change count stays
        // valid.
        if (!b.body->isActive()) continue;
        const btTransform& t = b.body->getWorldTransform();
        b.lastPosition = fromBt(t.getOrigin());
        // The compare is exact on purpose: an unturned body keeps the very same quaternion, so its
        // node sees no rounding drift. The record's default all-zero basis equals no rotation, so
        // it can never pass for a match.
        if (!(t.getBasis() == b.basis)) {
            b.basis = t.getBasis();
            b.basisRotation = fromBt(t.getRotation());
        }
        b.lastRotation = b.basisRotation;
        b.node->setPositionAndRotation(b.lastPosition, b.lastRotation);
        // A node counts its changes only once something read it since the last one: its
        // scale, the cheapest read, makes the next move by hand count.
        (void)b.node->lossyScale();
        // Taken after the write-back, so that followNode does not mistake the physics' own move
        // for one made by hand.
        b.nodeChanges = b.node->changeCount();
    }

    // The order matters: sweeps add to the pairs just gathered, the diff needs the full set, and
    // callbacks run last because they may create or destroy the very objects the earlier passes
    // walk over.
    w.gatherPairs();
    w.sweepTriggers();
    w.diffPairs();
    w.deliverAll();
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(const Vec3& g) {
    Impl& w = *impl_;
    w.gravity = g;
    w.world.setGravity(toBt(g));
    // Bullet's own setGravity reaches active bodies only, so sleeping ones are set here. Each is
    // also woken, or a body at rest would stay where it is under the new gravity.
    for (auto& b : w.bodies)
        if (btRigidBody* body = b.rb ? w.dynamicBody(b) : nullptr) {
            if (b.gravity) body->setGravity(toBt(g));
            body->activate(true);
        }
}

size_t PhysicsWorld::colliderCount() const {
    // Counted separately because the record vector also holds free slots.
    return impl_->liveColliders;
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->liveBodies;
}
size_t PhysicsWorld::touchingPairCount() const {
    return impl_->previous.size();
}

// --- layers ------------------------------------------------------------------------------------

int PhysicsWorld::layerIndex(std::string_view name) {
    Impl& w = *impl_;
    for (int i = 0; i < kLayerCount; ++i)
        if (w.layerNames[static_cast<size_t>(i)] == name) return i;
    // Slot 0 belongs to "Default", so the search for a free one starts at 1; an empty name marks a
    // slot as free.
    for (int i = 1; i < kLayerCount; ++i)
        if (w.layerNames[static_cast<size_t>(i)].empty()) {
            w.layerNames[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    w.engine.log().errorf("physics: no free layer for \"{}\" (all {} are taken)", name,
                          kLayerCount);
    return -1;
}

const std::string& PhysicsWorld::layerName(int layer) const {
    // A static string, because the function returns a reference that must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return impl_->layerNames[static_cast<size_t>(layer)];
}

uint32_t PhysicsWorld::layerMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int i = layerIndex(n);
        // Layers 0 and 3 give 1 | 8 = 9. A name that found no free layer adds no bit, so the mask
        // can end up 0 and match nothing.
        if (i >= 0) mask |= 1u << i;
    }
    return mask;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount);
    Impl& w = *impl_;
    // Leaving early when nothing changes avoids filtering every pair again.
    if (layersCollide(a, b) == collide) return;
    auto& ma = w.layerMatrix[static_cast<size_t>(a)];
    auto& mb = w.layerMatrix[static_cast<size_t>(b)];
    if (collide) {
        // Both rows are written to keep the matrix symmetric, so layersCollide gives the same
        // answer in either order. For a = 2 and b = 5, row 2 gets bit 5 and row 5 gets bit 2.
        ma |= 1u << b;
        mb |= 1u << a;
    } else {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    }
    w.refilterAll = true;  // pairs already found were filtered with the old matrix
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // Also covers the -1 that layerIndex returns when the table is full; a shift by such a value
    // would be undefined.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->layerMatrix[static_cast<size_t>(a)] >> b) & 1u;
}

// --- registration ------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    Impl& w = *impl_;
    if (c.colliderId_ >= 0 || c.object().isStored()) return;
    int id;
    if (!w.freeColliders.empty()) {
        id = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        id = static_cast<int>(w.colliders.size());
        w.colliders.emplace_back();
        // The free list can never hold more ids than there are records, so matching their capacity
        // here means removeCollider's push_back does not allocate.
        if (w.freeColliders.capacity() < w.colliders.capacity())
            w.freeColliders.reserve(w.colliders.capacity());
    }
    Impl::ColliderRec& rec = w.colliders[static_cast<size_t>(id)];
    // A reused slot still holds the last collider's values; the reset clears them, including the
    // body and sim ids.
    rec = Impl::ColliderRec{};
    rec.collider = &c;
    rec.node = &c.node();
    rec.ref = Ref<Collider>(&c);
    rec.serial = w.nextSerial++;
    rec.order = c.creationIndex();
    rec.trigger = c.isTrigger();
    rec.layer = c.object().layer();
    rec.parent = c.object().parent();
    rec.key = w.keyOf(c);
    // Comes after the layer, parent and key are read, so the node count it stores stands for those
    // values.
    Impl::markChecked(rec);
    rec.shape = w.buildShape(c.shape(), rec.key.scale);
    // Fewer than four points cannot enclose a volume. The collider is registered all the same.
    if (rec.key.kind == ColliderShape::Kind::Convex && rec.key.pointCount < 4)
        w.engine.log().warningf("physics: mesh collider on \"{}\" has {} points; it is a unit box",
                                c.object().name(), rec.key.pointCount);
    c.colliderId_ = id;
    ++w.liveColliders;
    // nearestBody gives -1 when no body owns the collider, which makes it static.
    w.attach(id, w.nearestBody(c));
}

void PhysicsWorld::removeCollider(Collider& c) {
    Impl& w = *impl_;
    int id = c.colliderId_;
    if (id < 0) return;
    // Pairs end first, while the record still names its collider and the events can be filled in
    // from it.
    w.endPairsOf(id);
    w.detach(id);
    Impl::ColliderRec& rec = w.colliders[static_cast<size_t>(id)];
    // Freed only after detach, since Bullet objects point at their shape without owning it.
    rec.shape.reset();
    rec.collider = nullptr;
    rec.ref.reset();
    c.colliderId_ = -1;
    w.freeColliders.push_back(id);
    --w.liveColliders;
    // Delivered last, once the slot is free and the counts are right, because a callback may
    // register a new collider in this same slot.
    w.deliverAll();
}

void PhysicsWorld::colliderChanged(const Collider& c) {
    if (c.colliderId_ >= 0) impl_->colliders[static_cast<size_t>(c.colliderId_)].changed = true;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    Impl& w = *impl_;
    if (rb.bodyId_ >= 0 || rb.object().isStored()) return;
    int id;
    if (!w.freeBodies.empty()) {
        id = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        id = static_cast<int>(w.bodies.size());
        w.bodies.emplace_back();
        if (w.freeBodies.capacity() < w.bodies.capacity())
            w.freeBodies.reserve(w.bodies.capacity());
    }
    Impl::BodyRec& b = w.bodies[static_cast<size_t>(id)];
    // A fresh record is dirty and has no Bullet body; with structureDirty set below, the body is
    // built later, and until then velocities and forces collect in the record.
    b = Impl::BodyRec{};
    b.rb = &rb;
    b.node = &rb.node();
    b.kinematic = rb.isKinematic;
    rb.bodyId_ = id;
    ++w.liveBodies;
    w.structureDirty = true;
    // Colliders below it that now belong to it.
    for (Collider* c : rb.object().getComponentsInChildren<Collider>()) {
        // Unregistered colliders are skipped; addCollider looks up their body when they are
        // enabled.
        if (c->colliderId_ < 0) continue;
        int owner = w.nearestBody(*c);
        // A collider with a nearer body of its own keeps it: adding a body to a vehicle does not
        // take over the colliders of a wheel that already has one.
        if (owner == w.colliders[static_cast<size_t>(c->colliderId_)].body) continue;
        w.detach(c->colliderId_);
        w.attach(c->colliderId_, owner);
    }
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    Impl& w = *impl_;
    int id = rb.bodyId_;
    if (id < 0) return;
    w.tearDownBody(id);
    rb.bodyId_ = -1;
    // Moved out before the record is wiped, which would lose the list.
    std::vector<int> list = std::move(w.bodies[static_cast<size_t>(id)].colliders);
    w.bodies[static_cast<size_t>(id)] = Impl::BodyRec{};
    w.freeBodies.push_back(id);
    --w.liveBodies;
    for (int c : list) {
        w.colliders[static_cast<size_t>(c)].body = -1;
        // Each collider passes to the next body up the hierarchy, or becomes static when there is
        // none.
        w.attach(c, w.nearestBody(*w.colliders[static_cast<size_t>(c)].collider));
    }
}

Rigidbody* PhysicsWorld::bodyOf(const Collider& c) const {
    if (c.colliderId_ < 0) return nullptr;
    int b = impl_->colliders[static_cast<size_t>(c.colliderId_)].body;
    return b < 0 ? nullptr : impl_->bodies[static_cast<size_t>(b)].rb;
}

// --- body state --------------------------------------------------------------------------------

Vec3 PhysicsWorld::velocity(const Rigidbody& rb) const {
    if (rb.bodyId_ < 0) return Vec3(0.0f);
    const auto& b = impl_->bodies[static_cast<size_t>(rb.bodyId_)];
    // Once a Bullet body exists it holds the true velocity; the record's copy serves bodies not
    // built yet and kinematic ones.
    if (btRigidBody* body = impl_->dynamicBody(b)) return fromBt(body->getLinearVelocity());
    return b.velocity;
}

void PhysicsWorld::setVelocity(Rigidbody& rb, const Vec3& v) {
    if (rb.bodyId_ < 0) return;
    auto& b = impl_->bodies[static_cast<size_t>(rb.bodyId_)];
    if (btRigidBody* body = impl_->dynamicBody(b)) {
        body->setLinearVelocity(toBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, and a sleeping one would not
        // move.
        body->activate(true);
    } else {
        b.velocity = v;
    }
}

Vec3 PhysicsWorld::angularVelocity(const Rigidbody& rb) const {
    if (rb.bodyId_ < 0) return Vec3(0.0f);
    const auto& b = impl_->bodies[static_cast<size_t>(rb.bodyId_)];
    if (btRigidBody* body = impl_->dynamicBody(b)) return fromBt(body->getAngularVelocity());
    return b.angular;
}

void PhysicsWorld::setAngularVelocity(Rigidbody& rb, const Vec3& v) {
    if (rb.bodyId_ < 0) return;
    auto& b = impl_->bodies[static_cast<size_t>(rb.bodyId_)];
    if (btRigidBody* body = impl_->dynamicBody(b)) {
        // Reads the component's field directly, so a freeze set since the last step already counts
        // here.
        body->setAngularVelocity(rb.freezeRotation ? btVector3(0, 0, 0) : toBt(v));
        body->activate(true);
    } else {
        b.angular = v;
    }
}

void PhysicsWorld::addForce(Rigidbody& rb, const Vec3& f, ForceMode mode) {
    if (rb.bodyId_ < 0 || rb.isKinematic) return;
    auto& b = impl_->bodies[static_cast<size_t>(rb.bodyId_)];
    // The floor keeps the division below finite for a zero or negative mass.
    float mass = std::max(rb.mass, 0.001f);
    // Continuous modes use force and instant ones use dv. With mass 2, an Acceleration of 10
    // becomes a force of 20, and an Impulse of 10 becomes a velocity change of 5.
    Vec3 force = mode == ForceMode::Acceleration ? f * mass : f;
    Vec3 dv = mode == ForceMode::Impulse ? f / mass : f;
    bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    if (btRigidBody* body = impl_->dynamicBody(b)) {
        if (continuous)
            body->applyCentralForce(toBt(force));
        else
            body->setLinearVelocity(body->getLinearVelocity() + toBt(dv));
        body->activate(true);
    } else if (continuous) {
        // Adds up over several calls until the body is built.
        b.force += force;
    } else {
        b.velocity += dv;
    }
}

void PhysicsWorld::addTorque(Rigidbody& rb, const Vec3& t, ForceMode mode) {
    if (rb.bodyId_ < 0 || rb.isKinematic) return;
    auto& b = impl_->bodies[static_cast<size_t>(rb.bodyId_)];
    bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    btRigidBody* body = impl_->dynamicBody(b);
    if (body == nullptr) {
        // Before the first step the inertia is not known yet: treat it as unit inertia.
        if (continuous)
            b.torque += t;
        else
            b.angular += t;
        return;
    }
    if (continuous) {
        btVector3 torque = toBt(t);
        if (mode == ForceMode::Acceleration) {
            // Scale by the inertia so the angular acceleration is `t` whatever the mass.
            const btVector3& inv = body->getInvInertiaDiagLocal();
            // The inverse inertia is given along the body's own axes, so the torque is turned into
            // that frame first; the transpose of a rotation is its inverse. With an inverse
            // inertia of 0.25, a request of 3 becomes 3 / 0.25 = 12, which Bullet turns back into
            // 3. An axis with inverse inertia 0 is left unscaled to avoid dividing by zero.
            btVector3 local = body->getWorldTransform().getBasis().transpose() * torque;
            for (int i = 0; i < 3; ++i)
                local[i] = inv[i] > 0 ? local[i] / inv[i] : local[i];
            // Back to world axes, which applyTorque expects.
            torque = body->getWorldTransform().getBasis() * local;
        }
        body->applyTorque(torque);
    } else if (mode == ForceMode::Impulse) {
        // Bullet applies the inverse inertia itself here, so heavier bodies turn less, unlike in
        // the velocity change below.
        body->applyTorqueImpulse(toBt(t));
    } else {
        body->setAngularVelocity(body->getAngularVelocity() + toBt(t));
    }
    body->activate(true);
}

bool PhysicsWorld::isSleeping(const Rigidbody& rb) const {
    if (rb.bodyId_ < 0) return false;
    btRigidBody* body = impl_->dynamicBody(impl_->bodies[static_cast<size_t>(rb.bodyId_)]);
    // False for kinematic bodies and those not built yet, as neither has a dynamic Bullet body.
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeUp(Rigidbody& rb) {
    if (rb.bodyId_ < 0) return;
    if (btRigidBody* body = impl_->dynamicBody(impl_->bodies[static_cast<size_t>(rb.bodyId_)]))
        body->activate(true);
}

}  // namespace platform
