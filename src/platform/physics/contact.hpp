#pragma once
// Contact types delivered to components after a physics step.
#include <vector>

#include "platform/math/types.hpp"

namespace platform {

class Collider;
class Object;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float separation = 0.0f;
};

/// A collision between two solid colliders, seen from one side.
struct Collision {
    Collider* collider = nullptr;  // the other side's collider
    Object* object = nullptr;      // the other side's object
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace platform
