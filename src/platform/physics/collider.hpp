#pragma once
// Colliders: the shapes the physics world knows. A collider belongs to the nearest Rigidbody
// on its object or its ancestors; with none it is static and follows its node. Its layer is
// its object's layer. Enabling and disabling the component adds it to and removes it from
// the world (a removed collider's contacts end at once).
//
// Sizes are in the collider's local space and scale with the node's world scale. Changes made
// through the setters are picked up at the next physics step or query, and so are a new layer
// or parent of the collider's own object (a new owning body) and a new scale up its hierarchy.
// The world looks again only at colliders whose setters ran or whose node changed, so every
// change to what a collider describes goes through a setter. Colliders of a dynamic body keep the
// placement relative to the body they had when the body was built; moving one under its body by
// hand takes effect when it is changed, re-enabled or the body rebuilt.
#include <utility>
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
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_) {}

    /// A trigger reports overlaps (onTrigger...) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) {
        isTrigger_ = trigger;
        changed();
    }

    /// The body this collider moves with, or null when static.
    Rigidbody* attachedRigidbody() const;
    /// In the physics world now (enabled on an active object).
    bool inWorld() const { return colliderId_ >= 0; }

    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onLayerChanged() override { changed(); }
    /// Fields visited may be written (editors, loaders): the world looks at them again.
    void visitFields(FieldVisitor& v) override {
        changed();
        v.field("isTrigger", isTrigger_);
    }

protected:
    /// Tells the world to look at this collider again at its next step or query.
    void changed();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    int colliderId_ = -1;  // record in the physics world while in it
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c) {
        center_ = c;
        changed();
    }
    /// Full size along each local axis, world units before scaling.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s) {
        size_ = s;
        changed();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.center = center_;
        s.size = size_;
        return s;
    }
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center_);
        v.field("size", size_);
    }

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c) {
        center_ = c;
        changed();
    }
    /// Scaled by the largest axis of the node's world scale.
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        changed();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.center = center_;
        s.radius = radius_;
        return s;
    }
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center_);
        v.field("radius", radius_);
    }

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c) {
        center_ = c;
        changed();
    }
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        changed();
    }
    /// Full height including both caps; never less than twice the radius.
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h;
        changed();
    }
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int32_t direction() const { return direction_; }
    void setDirection(int32_t d) {
        direction_ = d;
        changed();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.center = center_;
        s.radius = radius_;
        s.height = height_;
        s.direction = direction_;
        return s;
    }
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center_);
        v.field("radius", radius_);
        v.field("height", height_);
        v.field("direction", direction_);
    }

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = 1;
};

/// A convex hull around `points` (local space). Only convex hulls are supported; `convex`
/// is kept for authored data and a non-convex mesh is treated as its hull.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    bool convex = true;

    const std::vector<Vec3>& points() const { return points_; }
    void setPoints(std::vector<Vec3> points) {
        points_ = std::move(points);
        changed();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Convex;
        s.points = &points_;
        return s;
    }
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("convex", convex);
        v.field("points", points_);
    }

private:
    std::vector<Vec3> points_;
};

}  // namespace platform
