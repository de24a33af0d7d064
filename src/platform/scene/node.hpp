#pragma once
// The placement of a scene object: local position, rotation and scale relative to the parent,
// with a cached world matrix, rotation and scale, each rebuilt lazily after any change up the
// hierarchy.
#include <cstdint>
#include <cstring>

#include "platform/math/types.hpp"

namespace platform {

class Object;

class Node {
public:
    explicit Node(Object& owner) : owner_(&owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Object& object() const { return *owner_; }
    Node* parent() const;

    // Local placement (relative to the parent node, or the world at the root).
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    // Inline: tweens and movement call these for thousands of nodes a frame. Writing the value
    // a node already holds, to the bit, changes nothing: the cached world values stay and the
    // change count stays (game code often writes the same placement frame after frame).
    void setLocalPosition(const Vec3& p) {
        if (sameBits(localPosition_, p)) return;
        localPosition_ = p;
        invalidate();
    }
    void setLocalRotation(const Quat& q) {
        const Quat u = unitRotation(q);
        if (sameBits(localRotation_, u)) return;
        localRotation_ = u;
        invalidate();
    }
    void setLocalScale(const Vec3& s) {
        if (sameBits(localScale_, s)) return;
        localScale_ = s;
        invalidate();
    }
    // The same writes without looking for an unchanged value, for writers whose value changes
    // nearly every time (tweens): there the comparison only costs.
    void writeLocalPosition(const Vec3& p) {
        localPosition_ = p;
        invalidate();
    }
    void writeLocalRotation(const Quat& q) {
        // unitRotation with a store on each side: a unit `q` goes straight from registers
        // to the node instead of through a copy on the stack.
        float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (nearUnit(len2)) [[likely]] {
            localRotation_ = q;
        } else {
            localRotation_ = normalizedRotation(q, len2);
        }
        invalidate();
    }
    void writeLocalScale(const Vec3& s) {
        localScale_ = s;
        invalidate();
    }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(fromEuler(deg)); }
    /// Sets local position, rotation and scale in one call (one invalidation).
    void setLocal(const Vec3& p, const Quat& q, const Vec3& s);

    // World placement. The matrix and position are inline for the usual case of a cached
    // matrix: the autopilot, physics and cameras read hundreds of positions a frame.
    Vec3 position() const { return Vec3(localToWorld()[3]); }
    Quat rotation() const;
    /// World scale as the product of local scales (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& deg) { setRotation(fromEuler(deg)); }

    const Mat4& localToWorld() const {
        if (stale_ & kMatrixStale) rebuildMatrix();
        return world_;
    }
    Mat4 worldToLocal() const;

    // Directions of the world rotation.
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    // Conversions.
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const;
    Vec3 inverseTransformDirection(const Vec3& world) const;
    Vec3 transformVector(const Vec3& local) const;

    /// Turns the node so that forward points at `worldTarget`.
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
    void translate(const Vec3& delta, bool worldSpace = false);
    void rotate(const Vec3& eulerDegrees, bool worldSpace = false);

    /// Grows each time the world placement goes stale (this node or an ancestor moved, turned,
    /// scaled or changed parent). Read right after localToWorld(), it stays the same for as
    /// long as that matrix and the local scales up the hierarchy do: a cheap "moved since?".
    uint32_t changeCount() const { return changes_; }

    /// Marks this node's and its descendants' world placement stale.
    void invalidate() {
        // Nothing below a wholly stale node was worked out since it went stale: working out
        // any of a node's cached values marks it and its ancestors used (markUsed).
        if (!wholeTreeStale_) invalidateTree();
    }

    /// `q` when it is unit length (the usual case, at no cost), else normalised; a zero
    /// rotation reads as identity.
    static Quat unitRotation(const Quat& q) {
        float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (nearUnit(len2)) return q;
        return normalizedRotation(q, len2);
    }
    /// Whether a squared length counts as unit (the rotation is kept as it is).
    static bool nearUnit(float len2) { return len2 >= 1.0f - 1e-5f && len2 <= 1.0f + 1e-5f; }

private:
    /// Equal to the bit, so that a sign of zero or a NaN's payload still counts as a change.
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    enum Stale : uint8_t {
        kMatrixStale = 1,
        kRotationStale = 2,
        kScaleStale = 4,
        kAllStale = 7,
    };
    void invalidateTree();
    void markUsed() const;
    void rebuildMatrix() const;
    static Quat normalizedRotation(const Quat& q, float len2);

    Object* owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_ = identityRotation();
    mutable Vec3 worldScale_{1.0f};
    mutable uint8_t stale_ = kAllStale;   // Stale bits of the cached values above
    mutable bool wholeTreeStale_ = true;  // this node and all below it: every value stale
    uint32_t changes_ = 0;
};

}  // namespace platform
