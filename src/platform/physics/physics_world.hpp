#pragma once
// The physics world: colliders and rigid bodies of the scene on a Bullet world.
//
// Each fixed step (simulate):
//   1. structural changes are applied (colliders and bodies added, removed, switched between
//      trigger and solid or static, kinematic and dynamic, resized, moved to another layer);
//   2. the placements of static and kinematic colliders are pushed from their nodes, and
//      dynamic bodies whose node was moved by hand are moved to it;
//   3. the world steps by the fixed step; dynamic bodies are written back to their nodes;
//   4. this step's touching pairs (contact distance at or below zero, plus the triggers a
//      fast body swept through) are compared with the last step's, and begin, stay and end
//      are delivered to every active and enabled component of both objects: onTrigger...
//      when either collider is a trigger, onCollision... otherwise.
//
// Pairs need at least one collider with a rigid body, a dynamic body or a trigger on either
// side, and layers that collide. A collider that leaves the world (disabled, its object
// deactivated or destroyed) ends its pairs at once: the other side hears the end (after the
// current callback when it happens inside contact callbacks), and its own object too when it
// is still active. Nothing is delivered to an object being destroyed. Callbacks may create,
// destroy, enable and disable objects: the events a step found are still delivered to the
// receivers that remain active, followed by the ends of the pairs that left meanwhile.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/physics/contact.hpp"
#include "platform/render/camera.hpp"

namespace platform {

class Engine;
class Collider;
class Rigidbody;
enum class ForceMode;

inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    /// One fixed step of `step` seconds (see above).
    void simulate(float step);

    /// World units per second squared; (0, -9.81, 0) by default.
    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // --- layers ------------------------------------------------------------------------
    /// Index of the named layer, defined on first use ("Default" is 0). -1 when all 32
    /// layers are taken (logged).
    int layerIndex(std::string_view name);
    /// Name of a defined layer, or empty.
    const std::string& layerName(int layer) const;
    /// Mask of the named layers (each defined on first use).
    uint32_t layerMask(std::initializer_list<std::string_view> names);
    /// Whether colliders on layers a and b make contacts (every pair does by default).
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    /// Applies what changed since the last step or query (new and changed colliders and
    /// bodies, moved nodes), as a step or a query does first.
    void applyPending();

    // --- queries (pushed node placements and pending changes are applied first) --------
    /// Colliders overlapping a box of `halfExtents` centred at `center`, turned by
    /// `rotation`, on the layers of `layerMask`; each collider once, in creation order.
    std::vector<Collider*> overlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = identityRotation(),
                                      uint32_t layerMask = kAllLayers, bool includeTriggers = true);
    /// The first collider along the ray within `maxDistance`.
    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers, bool includeTriggers = true);

    // --- statistics (tests, debug overlay) ---------------------------------------------
    size_t colliderCount() const;
    size_t bodyCount() const;
    /// Touching pairs found by the last step.
    size_t touchingPairCount() const;

    // --- used by Collider and Rigidbody ------------------------------------------------
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// Something the collider describes changed: it is looked at again before the next step
    /// or query.
    void colliderChanged(const Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    Rigidbody* bodyOf(const Collider& collider) const;
    Vec3 velocity(const Rigidbody& body) const;
    void setVelocity(Rigidbody& body, const Vec3& v);
    Vec3 angularVelocity(const Rigidbody& body) const;
    void setAngularVelocity(Rigidbody& body, const Vec3& v);
    void addForce(Rigidbody& body, const Vec3& force, ForceMode mode);
    void addTorque(Rigidbody& body, const Vec3& torque, ForceMode mode);
    bool isSleeping(const Rigidbody& body) const;
    void wakeUp(Rigidbody& body);

    /// The inside (physics/world_impl.hpp); public only for the bridge's own files.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
