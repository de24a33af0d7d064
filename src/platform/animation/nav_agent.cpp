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
    float travel = dist - stoppingDistance;
    if (travel <= 0.0f) return;
    Vec3 dir = to / dist;
    float stepLength = std::min(travel, speed * engine().time().deltaTime);
    n.setPosition(n.position() + dir * stepLength);
    Vec3 flat(dir.x, 0.0f, dir.z);
    if (updateRotation && glm::dot(flat, flat) > 1e-8f) n.setRotation(lookRotation(flat, kUp));
}

void NavAgent::visitFields(FieldVisitor& v) {
    v.field("speed", speed);
    v.field("stoppingDistance", stoppingDistance);
    v.field("updateRotation", updateRotation);
    v.field("isStopped", isStopped);
}

}  // namespace platform
