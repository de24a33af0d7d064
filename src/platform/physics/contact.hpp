#pragma once
// Contact and query results handed out by the physics world.
#include <vector>

#include "platform/math/types.hpp"

namespace platform {

class Collider;
class Object;

struct ContactPoint {
    /// World position of the contact, in world units.
    Vec3 point{0.0f};
    /// Unit normal in world space, pointing from the other collider towards the receiver.
    Vec3 normal{0.0f};
    /// Signed distance between the surfaces (at or below zero while touching).
    float separation = 0.0f;
};

/// A collision between two solid colliders, seen from one side.
struct Collision {
    Collider* collider = nullptr;  // the other side's collider
    Object* object = nullptr;      // the other side's object
    /// Velocity of the receiver's body minus the other's, in units per second.
    Vec3 relativeVelocity{0.0f};
    /// Touching points of this step; empty on exit.
    std::vector<ContactPoint> contacts;
};

/// The first collider met by a ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    /// Unit surface normal at the hit point, in world space.
    Vec3 normal{0.0f};
    /// Distance from the ray's origin, in world units.
    float distance = 0.0f;
};

}  // namespace platform
