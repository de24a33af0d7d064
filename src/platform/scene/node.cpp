/*
 * Derives world placement from the local values up the hierarchy, and turns world-space writes
 * back into local ones. A world read recomputes its cached value if the matching bit in stale_ is
 * set, clears that bit and calls markUsed; a write that changes something calls invalidate, which
 * sets the bits down the subtree. wholeTreeStale_ lets invalidate skip subtrees nobody has read
 * since, so code that clears a stale bit must also call markUsed.
 */
#include "platform/scene/node.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/scene/object.hpp"

namespace platform {

// `len2` is the squared length of `q`: for (0, 0, 0, 2) it is 4, so `q` is scaled by 0.5. Near
// zero the division would blow up, hence the identity.
Quat Node::normalizedRotation(const Quat& q, float len2) {
    if (len2 <= 1e-20f) return identityRotation();
    return q * (1.0f / std::sqrt(len2));
}

Node* Node::parent() const {
    Object* p = owner_->parent();
    return p ? &p->node() : nullptr;
}

void Node::invalidateTree() {
    stale_ = kAllStale;
    wholeTreeStale_ = true;
    // Counts once per stale period: a second move with no world read in between stops in
    // invalidate and does not get here.
    ++changes_;
    for (Object* c : owner_->children())
        c->node().invalidate();
}

void Node::markUsed() const {
    // Can stop at the first node already marked used, because its ancestors were marked along with
    // it.
    for (const Node* n = this; n != nullptr && n->wholeTreeStale_; n = n->parent())
        n->wholeTreeStale_ = false;
}

void Node::setLocal(const Vec3& p, const Quat& q, const Vec3& s) {
    // Normalised before comparing, since the stored rotation is too; a repeated non-unit `q` would
    // otherwise look like a change each time.
    const Quat u = unitRotation(q);
    if (sameBits(localPosition_, p) && sameBits(localRotation_, u) && sameBits(localScale_, s))
        return;
    localPosition_ = p;
    localRotation_ = u;
    localScale_ = s;
    invalidate();
}

void Node::rebuildMatrix() const {
    // Applied right to left: scale, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    Node* p = parent();
    world_ = p ? p->localToWorld() * local : local;
    stale_ &= ~kMatrixStale;
    markUsed();
}

Mat4 Node::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Quat Node::rotation() const {
    if (stale_ & kRotationStale) {
        // Multiplied up from the node itself, as it always was: the parent's cached rotation
        // would round differently.
        Quat q = localRotation_;
        for (Node* p = parent(); p; p = p->parent())
            q = p->localRotation_ * q;
        worldRotation_ = glm::normalize(q);
        stale_ &= ~kRotationStale;
        // The ancestors' caches were not filled, but they must still be marked used, or moving one
        // would not reach this node's cached rotation.
        markUsed();
    }
    return worldRotation_;
}

Vec3 Node::lossyScale() const {
    if (stale_ & kScaleStale) {
        Vec3 s = localScale_;
        for (Node* p = parent(); p; p = p->parent())
            s *= p->localScale_;
        worldScale_ = s;
        stale_ &= ~kScaleStale;
        markUsed();
    }
    return worldScale_;
}

void Node::setPosition(const Vec3& p) {
    Node* parentNode = parent();
    // Undoes the parent's scale as well: under an unrotated root at (10, 0, 0) with scale 2, world
    // (14, 0, 0) becomes local (2, 0, 0).
    setLocalPosition(parentNode ? parentNode->inverseTransformPoint(p) : p);
}

void Node::setRotation(const Quat& q) {
    Node* parentNode = parent();
    setLocalRotation(parentNode ? glm::inverse(parentNode->rotation()) * q : q);
}

void Node::setPositionAndRotation(const Vec3& p, const Quat& q) {
    Node* parentNode = parent();
    Vec3 local = p;
    Quat turn;
    if (parentNode) {
        local = parentNode->inverseTransformPoint(p);
        // Always renormalised, without unitRotation's tolerance, so the stored bits can differ
        // from those setRotation gives for the same `q`.
        turn = glm::normalize(glm::inverse(parentNode->rotation()) * q);
    } else {
        turn = glm::normalize(q);
    }
    if (sameBits(localPosition_, local) && sameBits(localRotation_, turn)) return;
    localPosition_ = local;
    localRotation_ = turn;
    invalidate();
}

Vec3 Node::forward() const {
    return rotation() * kForward;
}
Vec3 Node::right() const {
    return rotation() * kRight;
}
Vec3 Node::up() const {
    return rotation() * kUp;
}

Vec3 Node::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}
Vec3 Node::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}
Vec3 Node::transformDirection(const Vec3& local) const {
    return rotation() * local;
}
Vec3 Node::inverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}
Vec3 Node::transformVector(const Vec3& local) const {
    // A w of 0 drops the translation but keeps scale, unlike transformDirection, which only
    // rotates.
    return Vec3(localToWorld() * Vec4(local, 0.0f));
}

void Node::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    // A target at the node's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) <= 1e-9f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Node::translate(const Vec3& delta, bool worldSpace) {
    if (worldSpace) {
        setPosition(position() + delta);
    } else {
        // The delta is rotated but not scaled, so its length is in world units even under a scaled
        // parent.
        setPosition(position() + transformDirection(delta));
    }
}

void Node::rotate(const Vec3& eulerDegrees, bool worldSpace) {
    Quat r = fromEuler(eulerDegrees);
    if (worldSpace) {
        setRotation(r * rotation());
    } else {
        // Multiplying on the right turns about the node's own axes; the world case multiplies on
        // the left to turn about the world's.
        setLocalRotation(localRotation_ * r);
    }
}

}  // namespace platform
