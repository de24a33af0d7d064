#pragma once
// Colliders: the shapes the physics world knows. A collider belongs to the nearest Rigidbody
// on its object or its ancestors; with none it is static and follows its node. Its layer is
// its object's layer. Enabling and disabling the component adds it to and removes it from
// the world (a removed collider's contacts end at once).
//
// Sizes are in the collider's local space and scale with the node's world scale. Field
// changes are picked up at the next physics step or query, and so is a new parent of the
// collider's own object (a new owning body). Colliders of a dynamic body keep the placement
// relative to the body they had when the body was built; moving one under its body by hand
// takes effect when it is changed, re-enabled or the body rebuilt.
#include <vector>

#include "platform/scene/component.hpp"

namespace platform {

class Rigidbody;

/// What a collider describes, in its node's space before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Convex };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};                            // box: full size along each axis
    float radius = 0.5f;                        // sphere, capsule
    float height = 2.0f;                        // capsule: full height including both caps
    int direction = 1;                          // capsule axis: 0 = x, 1 = y, 2 = z
    const std::vector<Vec3>* points = nullptr;  // convex: the hull's points
};

class Collider : public Component {
public:
    /// A trigger reports overlaps (onTrigger...) and pushes nothing.
    bool isTrigger = false;

    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}

    /// The body this collider moves with, or null when static.
    Rigidbody* attachedRigidbody() const;
    /// In the physics world now (enabled on an active object).
    bool inWorld() const { return colliderId_ >= 0; }

    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;
    void visitFields(FieldVisitor& v) override { v.field("isTrigger", isTrigger); }

private:
    friend class PhysicsWorld;
    int colliderId_ = -1;  // record in the physics world while in it
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    Vec3 center{0.0f};
    /// Full size along each local axis, world units before scaling.
    Vec3 size{1.0f};

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.center = center;
        s.size = size;
        return s;
    }
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center);
        v.field("size", size);
    }
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    Vec3 center{0.0f};
    /// Scaled by the largest axis of the node's world scale.
    float radius = 0.5f;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center);
        v.field("radius", radius);
    }
};

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    /// Full height including both caps; never less than twice the radius.
    float height = 2.0f;
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int32_t direction = 1;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center);
        v.field("radius", radius);
        v.field("height", height);
        v.field("direction", direction);
    }
};

/// A convex hull around `points` (local space). Only convex hulls are supported; `convex`
/// is kept for authored data and a non-convex mesh is treated as its hull.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    bool convex = true;
    std::vector<Vec3> points;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Convex;
        s.points = &points;
        return s;
    }
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("convex", convex);
        v.field("points", points);
    }
};

}  // namespace platform
