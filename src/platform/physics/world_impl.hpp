#pragma once
// Inside of the physics world (not part of the public interface): the records that tie
// colliders and bodies to Bullet objects, and the bookkeeping of touching pairs.
//
// A "sim" is one Bullet collision object. Static colliders, the colliders of kinematic bodies
// and the triggers of a dynamic body that also has solid colliders each get a sim of their
// own, placed from their node before every step. A dynamic body is one sim holding its
// solid colliders (or its triggers when it has no solid one): the collider's own shape when
// it is alone on the body's object and centred, a compound of them otherwise.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/static_parking.hpp"
#include "platform/scene/node.hpp"

namespace platform {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

/// Bullet's solver, with a way to make room ahead for the bodies it copies out each step.
struct StepSolver : btSequentialImpulseConstraintSolver {
    void reserveBodies(int n) { m_tmpSolverBodyPool.reserve(n); }
};

/// What a collider's Bullet shape was built from; a change rebuilds it.
struct ShapeKey {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 0;
    size_t pointCount = 0;
    float pointSum = 0.0f;
    Vec3 scale{0.0f};
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

enum class SimKind : uint8_t { Static, Kinematic, Dynamic };

struct PhysicsWorld::Impl {
    struct ColliderRec {
        // Read every step (kept together at the front).
        Collider* collider = nullptr;      // null while the slot is free
        const Node* node = nullptr;        // the collider's node
        Object* parent = nullptr;          // the object's parent when the owner was found
        btCollisionObject* own = nullptr;  // its own sim's object (placed from its node)
        int body = -1;                     // owning body record, -1 when static
        int sim = -1;                      // the sim holding it, -1 until built
        int layer = 0;
        bool trigger = false;
        bool ownStatic = false;
        // A setter ran or the layer changed since the last look (see Collider::changed).
        bool changed = false;
        uint32_t nodeChanges = 0;  // the node's change count when `placed` was read
        // The node's change count when the collider was last looked at: while it holds, the
        // object kept its parent and no scale up the hierarchy changed.
        uint32_t checkedChanges = 0;
        int child = 0;       // index within its sim
        uint64_t order = 0;  // the collider's creation index (contact order)
        ShapeKey key;
        Mat4 placed{0.0f};  // node matrix last pushed (own sims only)
        // Read on changes.
        Ref<Collider> ref;
        uint32_t serial = 0;  // changes with every registration in this slot
        std::unique_ptr<btCollisionShape> shape;
    };

    struct BodyRec {
        Rigidbody* rb = nullptr;      // null while the slot is free
        Node* node = nullptr;         // the body's node
        btRigidBody* body = nullptr;  // the dynamic Bullet body, null while kinematic or not built
        int sim = -1;                 // its sim, -1 with it
        bool dirty = true;
        // What was applied to Bullet.
        bool kinematic = false;
        bool gravity = true;
        bool freezeRotation = false;
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.0f;
        // Moves longer than this in one step are swept (negative: the body is never swept).
        float sweepDistance = -1.0f;
        Vec3 velocityBefore{0.0f};  // before the step's solve (what contacts report)
        // Placement written back last, to notice nodes moved by hand.
        Vec3 lastPosition{0.0f};
        // The node's change count right after that write-back (or the body's build): while it
        // holds, nothing moved or scaled the node since.
        uint32_t nodeChanges = 0;
        Quat lastRotation = identityRotation();
        // The body's last written-back basis and its rotation: a body that did not turn
        // needs no new rotation worked out.
        btMatrix3x3 basis{0, 0, 0, 0, 0, 0, 0, 0, 0};
        Quat basisRotation = identityRotation();
        // Kept while no Bullet body exists (and the kinematic velocity).
        Vec3 velocity{0.0f};
        Vec3 angular{0.0f};
        Vec3 force{0.0f};
        Vec3 torque{0.0f};
        std::vector<int> colliders;
    };

    struct Sim {
        SimKind kind = SimKind::Static;
        bool trigger = false;
        int layer = 0;
        int body = -1;
        std::vector<int> colliders;  // by child index
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> ownedShape;  // compound or placeholder
        // Sweeping fast bodies against triggers.
        const btConvexShape* sweepShape = nullptr;
        btTransform sweepOffset = btTransform::getIdentity();
        // The last sweep's turn at both ends and the box its shape swept about its centre: a
        // body that keeps its turn sweeps the same box again.
        bool sweepBoxKept = false;
        btMatrix3x3 sweepFromBasis, sweepToBasis;
        btVector3 sweepBoxMin, sweepBoxMax;

        int colliderAt(int index) const {
            if (colliders.size() == 1 || index < 0 || index >= static_cast<int>(colliders.size()))
                return colliders.empty() ? -1 : colliders[0];
            return colliders[static_cast<size_t>(index)];
        }
    };

    /// A touching pair's place in the delivery order: the creation indices of its two
    /// colliders, older first. Fixed by the scene, so a level delivers its contacts in the
    /// same order however many scenes ran before it. The collider ids come last: they keep two
    /// pairs apart should their colliders ever share creation indices, and never decide the
    /// order otherwise.
    struct PairKey {
        uint64_t first = 0, second = 0;
        int a = -1, b = -1;
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };

    struct PairRec {
        PairKey key;
        int a = -1, b = -1;  // collider ids, a the older collider
        bool trigger = false;
        uint32_t firstContact = 0;
        uint32_t contactCount = 0;
        Vec3 relativeVelocity{0.0f};  // a's body minus b's
    };

    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Event {
        Phase phase = Phase::Stay;
        bool trigger = false;
        // In memory until the end of the frame even if destroyed meanwhile (see deliver).
        Collider* rawA = nullptr;
        Collider* rawB = nullptr;
        Ref<Object> objectA, objectB;
        uint32_t firstContact = 0;
        uint32_t contactCount = 0;
        Vec3 relativeVelocity{0.0f};
    };

    struct Sweep {
        int sim;
        btTransform from;
    };

    class Filter : public btOverlapFilterCallback {
    public:
        explicit Filter(Impl& impl) : impl_(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    private:
        Impl& impl_;
    };

    explicit Impl(Engine& e);
    ~Impl();

    // Structure.
    int nearestBody(const Collider& c) const;
    ShapeKey keyOf(const Collider& c) const;
    std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& s, const Vec3& scale);
    void attach(int colliderId, int bodyId);
    void detach(int colliderId);
    void rebuildLater(int colliderId);
    void tearDownBody(int bodyId);
    void buildBody(int bodyId);
    int newSim(SimKind kind);
    void destroySim(int simId);
    /// Room in Bullet's per-step lists for twice the objects the world now holds.
    void keepStepRoom();
    /// Rebuilds the broadphase's trees as balanced ones once many statics came in since the
    /// last step (a level built): filed one after another along the track they form a chain,
    /// which every moved collider's bounds, and every static filed after them, walk. While a
    /// bulk is still coming in (`building`) it waits for a longer chain, about four times the
    /// square root of the tree's leaves, so that the rebuilds cost no more than the walks.
    void balanceAfterBulk(bool building);
    static constexpr int kBulkStatics = 256;
    static constexpr int kBottomUpLeaves = 8;
    int staticsSinceBalance = 0;
    void buildNodeSim(int colliderId, SimKind kind, int bodyId);
    btTransform colliderPlacement(const ColliderRec& rec) const;
    void setOwn(int colliderId, btCollisionObject* object);
    void sync();
    bool shapeChanged(const ColliderRec& rec, const Collider& c) const;
    /// The collider's world scale differs from the one its shape was built with.
    bool scaleChanged(const ColliderRec& rec) const;
    /// Nothing a collider's record mirrors can have changed since it was last looked at.
    bool settled(const ColliderRec& rec) const {
        if (rec.changed) return false;
        if (rec.node->changeCount() == rec.checkedChanges) return true;
        return onUnchangedBodyNode(rec);
    }
    /// A collider on its dynamic body's own node, which changes with every write-back, and
    /// nothing else changed that node since the last one.
    bool onUnchangedBodyNode(const ColliderRec& rec) const {
        if (rec.own != nullptr || rec.body < 0) return false;
        const BodyRec& b = bodies[static_cast<size_t>(rec.body)];
        return b.node == rec.node && bodyNodeUnchanged(b);
    }
    /// Records that the collider was looked at (`changed` cleared, the node's count kept).
    static void markChecked(ColliderRec& rec) {
        rec.changed = false;
        // A node counts its changes only once something read it since the last one.
        (void)rec.node->lossyScale();
        rec.checkedChanges = rec.node->changeCount();
    }
    /// An own sim's node has not changed since its placement was last pushed.
    static bool nodeUnchanged(const ColliderRec& rec) {
        return rec.own != nullptr && rec.node->changeCount() == rec.nodeChanges;
    }
    /// A dynamic body's node has not changed since the body was written back or built.
    static bool bodyNodeUnchanged(const BodyRec& b) {
        return b.body != nullptr && b.node->changeCount() == b.nodeChanges;
    }
    void pushPlacements();
    void pushColliders();
    /// Moves a dynamic body to its node when the node was moved by hand since the last step.
    void followNode(BodyRec& b);
    bool simsInteract(const Sim& a, const Sim& b) const;
    /// A sim's broadphase filter group: what simsInteract asks of it, packed (layer in bits
    /// 0-4, kind 5-6, trigger 7, no colliders 8, kGroupOurs, body + 1 from bit 10), or 0 when
    /// it does not fit. Queries do their own filtering, so nothing else reads the groups.
    static int filterGroupOf(const Sim& s);
    static constexpr int kGroupOurs = 1 << 9;
    static constexpr int kGroupBodyBits = 21;
    static Sim* simOf(const btCollisionObject* o) { return static_cast<Sim*>(o->getUserPointer()); }
    static btRigidBody* dynamicBody(const BodyRec& b) { return b.body; }
    float dampingFactor(float drag) const;

    // Pairs and delivery.
    /// A touching pair; `point` (solid contacts only) is a point of a manifold whose body 0
    /// holds collider a.
    void addTouch(int a, int b, const btManifoldPoint* point);
    void gatherPairs();
    void sweepTriggers();
    std::vector<int> sweepHits;  // what one sweep passed through
    // What each sweep may pass through: the objects its body shares a broadphase pair with,
    // grouped by sweep (kept lists, so steps allocate nothing once they have grown).
    std::vector<int> sweepOfSim;  // by sim id, -1 for sims that do not sweep this step
    std::vector<std::pair<int, btCollisionObject*>> sweepPartners;
    std::vector<btCollisionObject*> partnersBySweep;
    std::vector<uint32_t> partnersStart;
    void gatherSweepPartners();
    // The colliders each sweep's body already touches this step, as (sweep, collider), sorted.
    std::vector<int> sweepOfCollider;  // by collider id, -1 for colliders that do not sweep
    std::vector<std::pair<int, int>> sweepTouches;
    void gatherSweepTouches();
    void diffPairs();
    void endPairsOf(int colliderId);
    void deliverAll();
    void deliver(const Event& e);
    /// Calls the receiver's components; `receiver` is re-read after each (callbacks may
    /// destroy it).
    void deliverSide(const Ref<Object>& receiver, Collider& other, const Event& e, float sign);

    Engine& engine;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    StepSolver solver;
    StaticParkingWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter{*this};
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<ColliderRec> colliders;
    std::vector<int> freeColliders;
    size_t liveColliders = 0;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    size_t liveBodies = 0;
    // Ids in slot order, the order every per-step pass has always gone in: colliders with a
    // sim of their own (static and kinematic), bodies with a dynamic Bullet body.
    std::vector<int> placedColliders;
    std::vector<int> movingBodies;
    std::vector<std::unique_ptr<Sim>> sims;
    std::vector<int> freeSims;
    int stepRoom = 0;  // objects Bullet's per-step lists have room for
    uint32_t nextSerial = 1;
    bool structureDirty = false;  // some body or collider waits for its sims
    bool refilterAll = false;     // the layer matrix changed

    std::array<std::string, kLayerCount> layerNames;
    std::array<uint32_t, kLayerCount> layerMatrix{};

    std::vector<PairRec> current;     // this step's touching pairs
    std::vector<uint32_t> pairOrder;  // kept for sorting `current`
    std::vector<PairRec> pairSorted;
    std::vector<PairRec> previous;  // the last step's, sorted by key
    std::vector<ContactPoint> contacts;
    std::vector<Event> events;
    std::vector<Sweep> sweeps;
    Collision collision;  // reused for every collision callback
    bool delivering = false;
};

}  // namespace platform
