// Bullet shapes of the physics world: what a collider's shape is built from, when it must be
// rebuilt, and building it.
#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.hpp"
#include "platform/scene/object.hpp"

namespace platform {

namespace {

// Bullet's default margin, kept smaller on small shapes so they do not grow noticeably.
constexpr float kMaxMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;

float maxAbs(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// The node's world scale as Node::lossyScale() works it out (the same products in the same
// order), walking the objects without leaving this file.
Vec3 worldScaleOf(const Node& node) {
    Vec3 s = node.localScale();
    for (const Object* p = node.object().parent(); p; p = p->parent())
        s *= p->node().localScale();
    return s;
}

}  // namespace

// --- Impl: shapes ------------------------------------------------------------------------------

ShapeKey PhysicsWorld::Impl::keyOf(const Collider& c) const {
    ColliderShape s = c.shape();
    ShapeKey k;
    k.kind = s.kind;
    k.center = s.center;
    k.size = s.size;
    k.radius = s.radius;
    k.height = s.height;
    k.direction = s.direction;
    if (s.points) {
        k.pointCount = s.points->size();
        for (const Vec3& p : *s.points)
            k.pointSum += p.x + 3.0f * p.y + 7.0f * p.z;
    }
    k.scale = c.node().lossyScale();
    return k;
}

bool PhysicsWorld::Impl::shapeChanged(const ColliderRec& rec, const Collider& c) const {
    // keyOf(c) == rec.key, without building the key: this runs for every collider every step.
    ColliderShape s = c.shape();
    const ShapeKey& k = rec.key;
    if (s.kind != k.kind || s.center != k.center || s.size != k.size || s.radius != k.radius ||
        s.height != k.height || s.direction != k.direction)
        return true;
    size_t count = 0;
    float sum = 0.0f;
    if (s.points) {
        count = s.points->size();
        for (const Vec3& p : *s.points)
            sum += p.x + 3.0f * p.y + 7.0f * p.z;
    }
    if (count != k.pointCount || sum != k.pointSum) return true;
    return scaleChanged(rec);
}

bool PhysicsWorld::Impl::scaleChanged(const ColliderRec& rec) const {
    const ShapeKey& k = rec.key;
    // The scale was checked at the last push (or, on a body's own node, the last step) and no
    // scale above has changed since.
    if (nodeUnchanged(rec) || onUnchangedBodyNode(rec)) return false;
    return worldScaleOf(*rec.node) != k.scale;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::buildShape(const ColliderShape& s,
                                                                 const Vec3& scale) {
    Vec3 sc = glm::abs(scale);
    std::unique_ptr<btCollisionShape> shape;
    float smallest = 0.0f;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = glm::max(glm::abs(s.size) * sc * 0.5f, Vec3(kMinExtent));
            shape = std::make_unique<btBoxShape>(toBt(half));
            smallest = std::min({half.x, half.y, half.z});
            break;
        }
        case ColliderShape::Kind::Sphere: {
            float r = std::max(std::abs(s.radius) * maxAbs(sc), kMinExtent);
            shape = std::make_unique<btSphereShape>(r);
            smallest = r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float across = 0.0f;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, sc[i]);
            float r = std::max(std::abs(s.radius) * across, kMinExtent);
            float h = std::abs(s.height) * sc[axis];
            float cylinder = std::max(h - 2.0f * r, 0.0f);
            if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cylinder);
            if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            smallest = r;
            break;
        }
        case ColliderShape::Kind::Convex: {
            if (s.points == nullptr || s.points->size() < 4) {
                // Too few points for a solid: a unit box keeps the object physical.
                Vec3 half = glm::max(sc * 0.5f, Vec3(kMinExtent));
                shape = std::make_unique<btBoxShape>(toBt(half));
                smallest = std::min({half.x, half.y, half.z});
                break;
            }
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& p : *s.points)
                hull->addPoint(toBt(p * scale), false);
            hull->recalcLocalAabb();
            btVector3 mn, mx;
            hull->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 ext = (mx - mn) * 0.5f;
            smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), kMinExtent);
            shape = std::move(hull);
            break;
        }
    }
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE ||
        shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE)
        shape->setMargin(std::min(kMaxMargin, 0.25f * smallest));
    return shape;
}

}  // namespace platform
