// Simulation side of the physics world: the Bullet world and its filter, the records that tie
// colliders and bodies to Bullet objects, building and tearing down sims, and the per-step
// passes that push placements before a step and write bodies back after it.
#include "platform/debug/alloc_tally.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/engine/engine.hpp"
#include "platform/physics/world_impl.hpp"
#include "platform/scene/object.hpp"

namespace platform {

namespace {
// Positions and rotations closer than this to the written-back ones count as unmoved.
constexpr float kMovedEpsilon = 1e-5f;

float maxAbs(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

btTransform transformOf(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}

// Colliders, objects and bodies lie wherever the heap put them, and a Bullet step in between
// leaves none of them in the cache: the per-step passes ask for the next ones early.
constexpr size_t kFetchAhead = 8;

void prefetchSpan(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t off = 0; off < bytes; off += 64)
        __builtin_prefetch(c + off);
    __builtin_prefetch(c + bytes - 1);
}

void insertSorted(std::vector<int>& list, int id) {
    auto it = std::lower_bound(list.begin(), list.end(), id);
    if (it == list.end() || *it != id) list.insert(it, id);
}

void eraseSorted(std::vector<int>& list, int id) {
    auto it = std::lower_bound(list.begin(), list.end(), id);
    if (it != list.end() && *it == id) list.erase(it);
}

}  // namespace

// --- Impl: set-up ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(toBt(gravity));
    // Sleeping bodies keep their bounds; static colliders are parked and get their bounds
    // updated only when moved (see static_parking.hpp).
    world.setForceUpdateAllAabbs(false);
    layerNames[0] = "Default";
    layerMatrix.fill(0xffffffffu);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& s : sims)
        if (s && s->object) world.removeObject(*s->object);
    sims.clear();
    colliders.clear();
}

int PhysicsWorld::Impl::filterGroupOf(const Sim& s) {
    int body = s.body + 1;
    if (body < 0 || body >= (1 << kGroupBodyBits)) return 0;  // the filter asks the sims
    int layer = std::clamp(s.layer, 0, kLayerCount - 1);
    return layer | static_cast<int>(s.kind) << 5 | int(s.trigger) << 7 |
           int(s.colliders.empty()) << 8 | kGroupOurs | body << 10;
}

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                         btBroadphaseProxy* p1) const {
    // What simsInteract asks of the two sims, read from their proxies' filter groups: the
    // broadphase has the proxies at hand, the sims lie elsewhere.
    int ga = p0->m_collisionFilterGroup, gb = p1->m_collisionFilterGroup;
    if (ga & gb & kGroupOurs) {
        if ((ga | gb) & 0x100) return false;  // a sim without colliders
        int bodyA = ga >> 10, bodyB = gb >> 10;
        if (bodyA > 0 && bodyA == bodyB) return false;
        int kindA = (ga >> 5) & 3, kindB = (gb >> 5) & 3;
        constexpr int kStatic = static_cast<int>(SimKind::Static);
        constexpr int kDynamic = static_cast<int>(SimKind::Dynamic);
        if (kindA == kStatic && kindB == kStatic) return false;
        bool anyTrigger = ((ga | gb) >> 7) & 1;
        if (!anyTrigger && kindA != kDynamic && kindB != kDynamic) return false;
        return (impl_.layerMatrix[static_cast<size_t>(ga & 31)] >> (gb & 31)) & 1u;
    }
    auto* a = simOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    auto* b = simOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (a == nullptr || b == nullptr) return true;  // query objects
    return impl_.simsInteract(*a, *b);
}

bool PhysicsWorld::Impl::simsInteract(const Sim& a, const Sim& b) const {
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (a.body >= 0 && a.body == b.body) return false;
    bool aBody = a.kind != SimKind::Static, bBody = b.kind != SimKind::Static;
    if (!aBody && !bBody) return false;
    bool anyTrigger = a.trigger || b.trigger;
    bool anyDynamic = a.kind == SimKind::Dynamic || b.kind == SimKind::Dynamic;
    if (!anyTrigger && !anyDynamic) return false;
    int la = std::clamp(a.layer, 0, kLayerCount - 1), lb = std::clamp(b.layer, 0, kLayerCount - 1);
    return (layerMatrix[static_cast<size_t>(la)] >> lb) & 1u;
}

float PhysicsWorld::Impl::dampingFactor(float drag) const {
    // Bullet keeps (1 - d)^dt of the velocity per step; we want 1 / (1 + dt * drag).
    float dt = engine.time().fixedDeltaTime;
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

// --- Impl: ownership ---------------------------------------------------------------------------

int PhysicsWorld::Impl::nearestBody(const Collider& c) const {
    for (const Object* o = &c.object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<const Rigidbody*>(comp.get()))
                if (rb->bodyId_ >= 0) return rb->bodyId_;
    return -1;
}

void PhysicsWorld::Impl::rebuildLater(int id) {
    ColliderRec& rec = colliders[static_cast<size_t>(id)];
    if (rec.body >= 0) {
        tearDownBody(rec.body);
    } else if (rec.sim >= 0) {
        destroySim(rec.sim);
        rec.sim = -1;
    }
    structureDirty = true;
}

void PhysicsWorld::Impl::attach(int id, int bodyId) {
    ColliderRec& rec = colliders[static_cast<size_t>(id)];
    rec.body = bodyId;
    if (bodyId >= 0) {
        bodies[static_cast<size_t>(bodyId)].colliders.push_back(id);
        tearDownBody(bodyId);
    }
    structureDirty = true;
}

void PhysicsWorld::Impl::detach(int id) {
    ColliderRec& rec = colliders[static_cast<size_t>(id)];
    rebuildLater(id);
    if (rec.body >= 0) {
        auto& list = bodies[static_cast<size_t>(rec.body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    rec.body = -1;
}

// --- Impl: sims --------------------------------------------------------------------------------

int PhysicsWorld::Impl::newSim(SimKind kind) {
    int id;
    if (!freeSims.empty()) {
        id = freeSims.back();
        freeSims.pop_back();
    } else {
        id = static_cast<int>(sims.size());
        sims.emplace_back();
        // Room to give every id back, made now rather than when many go in one step.
        if (freeSims.capacity() < sims.capacity()) freeSims.reserve(sims.capacity());
    }
    sims[static_cast<size_t>(id)] = std::make_unique<Sim>();
    sims[static_cast<size_t>(id)]->kind = kind;
    return id;
}

void PhysicsWorld::Impl::destroySim(int id) {
    auto& s = sims[static_cast<size_t>(id)];
    if (!s) return;
    if (s->object) world.removeObject(*s->object);
    for (int c : s->colliders)
        if (colliders[static_cast<size_t>(c)].sim == id) {
            colliders[static_cast<size_t>(c)].sim = -1;
            setOwn(c, nullptr);
        }
    s.reset();
    freeSims.push_back(id);
}

// A step sizes its island list and its copy of the bodies to the exact count of objects
// whenever that count is higher than ever before, so a busier moment would cost a heap block
// in the middle of play. Grown here instead, while an object is added, to twice the count.
void PhysicsWorld::Impl::keepStepRoom() {
    const int n = world.getNumCollisionObjects();
    if (n <= stepRoom) return;
    stepRoom = 2 * n;
    world.getSimulationIslandManager()->getUnionFind().allocate(stepRoom);
    solver.reserveBodies(stepRoom + 1);
}

void PhysicsWorld::Impl::setOwn(int id, btCollisionObject* object) {
    ColliderRec& rec = colliders[static_cast<size_t>(id)];
    if (rec.own == object) return;
    rec.own = object;
    if (object)
        insertSorted(placedColliders, id);
    else
        eraseSorted(placedColliders, id);
}

btTransform PhysicsWorld::Impl::colliderPlacement(const ColliderRec& rec) const {
    const Node& node = *rec.node;
    Vec3 center = rec.key.kind == ColliderShape::Kind::Convex ? Vec3(0.0f) : rec.key.center;
    Vec3 p = Vec3(node.localToWorld() * Vec4(center, 1.0f));
    return transformOf(p, node.rotation());
}

void PhysicsWorld::Impl::buildNodeSim(int id, SimKind kind, int bodyId) {
    const CreationSpan span;  // the physics side of an object, made as it first appears
    ColliderRec& rec = colliders[static_cast<size_t>(id)];
    int sid = newSim(kind);
    Sim& s = *sims[static_cast<size_t>(sid)];
    s.trigger = rec.trigger;
    s.layer = rec.layer;
    s.body = bodyId;
    s.colliders.push_back(id);
    btTransform t = colliderPlacement(rec);
    if (kind == SimKind::Static) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(rec.shape.get());
        s.object->setWorldTransform(t);
    } else {
        // A kinematic body: Bullet derives its velocity from the placements we push.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, rec.shape.get());
        info.m_startWorldTransform = t;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        s.object = std::move(body);
    }
    if (rec.trigger)
        s.object->setCollisionFlags(s.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    s.object->setUserPointer(&s);
    s.object->setUserIndex(sid);
    if (auto* rb = btRigidBody::upcast(s.object.get()))
        world.addRigidBody(rb, filterGroupOf(s), -1);
    else
        world.addCollisionObject(s.object.get(), filterGroupOf(s), -1);
    if (kind == SimKind::Static) {
        ++staticsSinceBalance;
        balanceAfterBulk(true);
    }
    keepStepRoom();
    rec.sim = sid;
    rec.child = 0;
    setOwn(id, s.object.get());
    rec.ownStatic = kind == SimKind::Static;
    rec.placed = rec.node->localToWorld();
    rec.nodeChanges = rec.node->changeCount();
}

void PhysicsWorld::Impl::tearDownBody(int bodyId) {
    BodyRec& b = bodies[static_cast<size_t>(bodyId)];
    if (btRigidBody* body = dynamicBody(b)) {
        b.velocity = fromBt(body->getLinearVelocity());
        b.angular = fromBt(body->getAngularVelocity());
        b.force += fromBt(body->getTotalForce());
        b.torque += fromBt(body->getTotalTorque());
    }
    if (b.sim >= 0) {
        destroySim(b.sim);
        eraseSorted(movingBodies, bodyId);
    }
    b.sim = -1;
    b.body = nullptr;
    for (int c : b.colliders) {
        ColliderRec& rec = colliders[static_cast<size_t>(c)];
        if (rec.sim >= 0) destroySim(rec.sim);
        rec.sim = -1;
    }
    b.dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::buildBody(int bodyId) {
    const CreationSpan span;  // the physics side of an object, made as it first appears
    BodyRec& b = bodies[static_cast<size_t>(bodyId)];
    Rigidbody& rb = *b.rb;
    b.dirty = false;
    b.sweepDistance = -1.0f;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.freezeRotation = rb.freezeRotation;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    if (b.kinematic) {
        for (int c : b.colliders)
            buildNodeSim(c, SimKind::Kinematic, bodyId);
        return;
    }
    std::vector<int> solids, triggers;
    for (int c : b.colliders)
        (colliders[static_cast<size_t>(c)].trigger ? triggers : solids).push_back(c);
    const std::vector<int>& main = solids.empty() ? triggers : solids;

    int sid = newSim(SimKind::Dynamic);
    Sim& s = *sims[static_cast<size_t>(sid)];
    s.trigger = solids.empty();
    s.layer = rb.object().layer();
    s.body = bodyId;
    s.colliders = main;

    const Node& node = rb.node();
    Vec3 bodyPos = node.position();
    Quat bodyRot = node.rotation();
    Quat inverseRot = glm::inverse(bodyRot);
    btCollisionShape* shape = nullptr;
    if (main.empty()) {
        // A body without colliders still falls; it touches nothing (see simsInteract).
        s.ownedShape = std::make_unique<btSphereShape>(0.05f);
        shape = s.ownedShape.get();
    } else if (main.size() == 1 &&
               &colliders[static_cast<size_t>(main[0])].collider->object() == &rb.object() &&
               colliders[static_cast<size_t>(main[0])].key.center == Vec3(0.0f)) {
        shape = colliders[static_cast<size_t>(main[0])].shape.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(main.size()));
        for (int c : main) {
            ColliderRec& rec = colliders[static_cast<size_t>(c)];
            btTransform world = colliderPlacement(rec);
            Vec3 p = inverseRot * (fromBt(world.getOrigin()) - bodyPos);
            Quat q = inverseRot * fromBt(world.getRotation());
            compound->addChildShape(transformOf(p, q), rec.shape.get());
        }
        shape = compound.get();
        s.ownedShape = std::move(compound);
    }
    for (size_t i = 0; i < main.size(); ++i) {
        ColliderRec& rec = colliders[static_cast<size_t>(main[i])];
        rec.sim = sid;
        rec.child = static_cast<int>(i);
    }
    if (main.size() == 1) {
        ColliderRec& rec = colliders[static_cast<size_t>(main[0])];
        if (rec.shape->isConvex()) {
            s.sweepShape = static_cast<const btConvexShape*>(rec.shape.get());
            btTransform world = colliderPlacement(rec);
            s.sweepOffset = transformOf(inverseRot * (fromBt(world.getOrigin()) - bodyPos),
                                        inverseRot * fromBt(world.getRotation()));
            btVector3 mn, mx;
            rec.shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 ext = (mx - mn) * 0.5f;
            b.sweepDistance = std::min({ext.x(), ext.y(), ext.z()});
        }
    }

    float mass = std::max(rb.mass, 0.001f);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = transformOf(bodyPos, bodyRot);
    auto body = std::make_unique<btRigidBody>(info);
    if (s.trigger)
        body->setCollisionFlags(body->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    body->setUserPointer(&s);
    body->setUserIndex(sid);
    btRigidBody* raw = body.get();
    s.object = std::move(body);
    world.addRigidBody(raw, filterGroupOf(s), -1);
    keepStepRoom();
    // Gravity must be set after adding: adding gives the body the world's gravity.
    raw->setGravity(b.gravity ? toBt(gravity) : btVector3(0, 0, 0));
    raw->setDamping(dampingFactor(b.drag), dampingFactor(b.angularDrag));
    raw->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    raw->setLinearVelocity(toBt(b.velocity));
    // A turn asked for before the body existed does not apply to one that keeps upright.
    raw->setAngularVelocity(b.freezeRotation ? btVector3(0, 0, 0) : toBt(b.angular));
    if (b.force != Vec3(0.0f)) raw->applyCentralForce(toBt(b.force));
    if (b.torque != Vec3(0.0f)) raw->applyTorque(toBt(b.torque));
    b.force = b.torque = Vec3(0.0f);
    b.sim = sid;
    b.body = raw;
    insertSorted(movingBodies, bodyId);
    b.lastPosition = bodyPos;
    b.lastRotation = bodyRot;
    b.nodeChanges = b.node->changeCount();  // its colliders' scales were just checked

    if (!solids.empty())
        for (int c : triggers)
            buildNodeSim(c, SimKind::Kinematic, bodyId);
}

// --- Impl: per-step passes ---------------------------------------------------------------------

void PhysicsWorld::Impl::sync() {
    // Changes made to components since the last step. A collider is looked at only when its
    // setters ran, its layer changed or its node changed (a new parent or scale shows there);
    // otherwise its record still holds what it describes.
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& rec = colliders[i];
        if (i + kFetchAhead < colliders.size())
            if (const Node* n = colliders[i + kFetchAhead].node)
                __builtin_prefetch(reinterpret_cast<const char*>(n + 1) - 1);  // its count
        if (rec.collider == nullptr) continue;
        bool changed = rec.changed || refilterAll;
        if (!changed && settled(rec)) continue;
        const Collider& c = *rec.collider;
        const Object& object = c.object();
        int id = static_cast<int>(i);
        Object* parent = object.parent();
        if (parent != rec.parent) {
            rec.parent = parent;
            int owner = nearestBody(c);
            if (owner != rec.body) {
                detach(id);
                attach(id, owner);
            }
        }
        // Without a setter run or a new layer, only the scale can differ from the record.
        bool differs = changed ? c.isTrigger() != rec.trigger || object.layer() != rec.layer ||
                                     refilterAll || shapeChanged(rec, c)
                               : scaleChanged(rec);
        if (differs) {
            bool trigger = c.isTrigger();
            int layer = object.layer();
            ShapeKey key = keyOf(c);
            bool reshape = !(key == rec.key);
            rebuildLater(id);
            rec.trigger = trigger;
            rec.layer = layer;
            if (reshape) {
                const CreationSpan span;  // the shape of a new or reshaped collider
                rec.key = key;
                rec.shape = buildShape(c.shape(), key.scale);
            }
        }
        markChecked(rec);
    }
    refilterAll = false;
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRec& b = bodies[i];
        if (i + kFetchAhead < bodies.size())
            if (const Rigidbody* rb = bodies[i + kFetchAhead].rb)
                prefetchSpan(rb, sizeof(Rigidbody));
        if (b.rb == nullptr) continue;
        const Rigidbody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic && !b.dirty) tearDownBody(static_cast<int>(i));
        btRigidBody* body = dynamicBody(b);
        if (body == nullptr) continue;
        if (rb.mass != b.mass) {
            b.mass = rb.mass;
            float mass = std::max(rb.mass, 0.001f);
            btVector3 inertia(0, 0, 0);
            body->getCollisionShape()->calculateLocalInertia(mass, inertia);
            body->setMassProps(mass, inertia);
            body->updateInertiaTensor();
        }
        if (rb.useGravity != b.gravity) {
            b.gravity = rb.useGravity;
            body->setGravity(b.gravity ? toBt(gravity) : btVector3(0, 0, 0));
            body->activate(true);
        }
        if (rb.freezeRotation != b.freezeRotation) {
            b.freezeRotation = rb.freezeRotation;
            body->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
            if (b.freezeRotation) body->setAngularVelocity(btVector3(0, 0, 0));
        }
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            body->setDamping(dampingFactor(b.drag), dampingFactor(b.angularDrag));
        }
    }
    if (!structureDirty) return;
    structureDirty = false;
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].rb != nullptr && bodies[i].dirty) buildBody(static_cast<int>(i));
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& rec = colliders[i];
        if (rec.collider != nullptr && rec.body < 0 && rec.sim < 0)
            buildNodeSim(static_cast<int>(i), SimKind::Static, -1);
    }
}

void PhysicsWorld::Impl::pushColliders() {
    for (int id : placedColliders) {
        ColliderRec& rec = colliders[static_cast<size_t>(id)];
        if (nodeUnchanged(rec)) continue;
        const Mat4& m = rec.node->localToWorld();
        rec.nodeChanges = rec.node->changeCount();
        if (m == rec.placed) continue;
        rec.placed = m;
        rec.own->setWorldTransform(colliderPlacement(rec));
        if (rec.ownStatic) world.updateStatic(*rec.own);
    }
}

void PhysicsWorld::Impl::followNode(BodyRec& b) {
    // A root node's local placement is its world placement: no matrix to rebuild.
    if (bodyNodeUnchanged(b)) return;  // where it was written back or built
    const Node& node = *b.node;
    bool root = node.object().parent() == nullptr;
    Vec3 p = root ? node.localPosition() : node.position();
    Quat q = root ? node.localRotation() : node.rotation();
    float tolerance = kMovedEpsilon * (1.0f + maxAbs(p));
    if (glm::all(glm::lessThan(glm::abs(p - b.lastPosition), Vec3(tolerance))) &&
        std::abs(glm::dot(q, b.lastRotation)) > 1.0f - kMovedEpsilon)
        return;
    // Moved by hand since the last write-back: the body jumps there.
    btTransform t = transformOf(p, q);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
    world.updateSingleAabb(b.body);
    b.lastPosition = p;
    b.lastRotation = q;
}

void PhysicsWorld::Impl::balanceAfterBulk(bool building) {
    if (staticsSinceBalance < kBulkStatics) {
        // A bulk is what one step takes in: statics that come a few at a time (shots, effects)
        // leave the trees as they are.
        if (!building) staticsSinceBalance = 0;
        return;
    }
    const auto chain = static_cast<int64_t>(staticsSinceBalance);
    if (building && chain * chain < 16 * static_cast<int64_t>(broadphase.m_sets[0].m_leaves))
        return;
    staticsSinceBalance = 0;
    // Parked statics stay in the moving tree (see static_parking.hpp); the fixed one holds
    // what Bullet itself moved there.
    // Split top-down to groups of a few leaves: Bullet's default finishes groups of 128
    // bottom-up, pair by pair, which costs far more than the walks it saves.
    broadphase.m_sets[0].optimizeTopDown(kBottomUpLeaves);
    broadphase.m_sets[1].optimizeTopDown(kBottomUpLeaves);
}

void PhysicsWorld::Impl::pushPlacements() {
    pushColliders();
    for (int id : movingBodies)
        followNode(bodies[static_cast<size_t>(id)]);
}

}  // namespace platform
