/*
 * Moves a node straight toward its destination in update() and clamps it to the area in
 * lateUpdate(). Arriving does not clear the path: the agent idles within stoppingDistance and
 * walks again if it is pushed away.
 */
#include "platform/animation/nav_agent.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"

namespace platform {

void NavAgent::setDestination(const Vec3& worldPoint) {
    destination_ = worldPoint;
    hasPath_ = true;
}

float NavAgent::remainingDistance() const {
    return hasPath_ ? glm::length(destination_ - node().position()) : 0.0f;
}

void NavAgent::update() {
    if (!hasPath_ || isStopped) return;
    Node& n = node();
    Vec3 to = destination_ - n.position();
    float dist = glm::length(to);
    // At distance 5 with stoppingDistance 1, travel is 4. At speed 3.5 and a 0.1 s frame the step
    // is 0.35; the min below keeps the last step from overshooting. With a non-negative
    // stoppingDistance, the early return also prevents dividing by a zero distance.
    float travel = dist - stoppingDistance;
    if (travel <= 0.0f) return;
    Vec3 dir = to / dist;
    float stepLength = std::min(travel, speed * engine().time().deltaTime);
    n.setPosition(n.position() + dir * stepLength);
    // A vertical walk has no horizontal direction to face, so the rotation is then left alone.
    Vec3 flat(dir.x, 0.0f, dir.z);
    if (updateRotation && glm::dot(flat, flat) > 1e-8f) n.setRotation(lookRotation(flat, kUp));
}

Vec3 NavAgent::keepOnArea(const Vec3& p) const {
    if (!limitToArea) return p;
    // An area given upside down is read with its corners swapped.
    const Vec2 lo = glm::min(areaMin, areaMax), hi = glm::max(areaMin, areaMax);
    return {std::clamp(p.x, lo.x, hi.x), p.y, std::clamp(p.z, lo.y, hi.y)};
}

void NavAgent::lateUpdate() {
    if (!limitToArea) return;
    Node& n = node();
    const Vec3 p = n.position();
    const Vec3 kept = keepOnArea(p);
    // Writes the position only when clamping changed it.
    if (kept != p) n.setPosition(kept);
}

void NavAgent::visitFields(FieldVisitor& v) {
    v.field("speed", speed);
    v.field("stoppingDistance", stoppingDistance);
    v.field("updateRotation", updateRotation);
    v.field("isStopped", isStopped);
    v.field("limitToArea", limitToArea);
    v.field("areaMin", areaMin);
    v.field("areaMax", areaMax);
}

}  // namespace platform
