/*
 * Moves scene objects in code, one frame at a time. Slerp works out a point on a path that turns
 * around the world origin; LinearTween calls it each frame from a fixed start towards wherever the
 * target is now. Follow keeps no state and makes a single step.
 */
#include "tools/tween.hpp"

#include <glm/geometric.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include "platform/engine/engine.hpp"

namespace Tarvok::Extentions::Tween {

platform::Vec3 Slerp(const platform::Vec3& a, const platform::Vec3& b, float t) {
    float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, so the blend runs straight; this also
    // keeps the divisions below away from zero.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    platform::Vec3 da = a / la, db = b / lb;
    float length = la + (lb - la) * t;
    float cosAngle = glm::clamp(glm::dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    if (angle < 1e-5f) return da * length;
    platform::Vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis at right angles will do.
        axis = glm::cross(da, std::abs(da.x) < 0.9f ? platform::kRight : platform::kUp);
    }
    return glm::rotate(da, angle * t, glm::normalize(axis)) * length;
}

platform::Routine LinearTween(platform::Ref<platform::Object> self,
                              platform::Ref<platform::Object> target, float time) {
    if (!self) co_return;
    platform::Engine& engine = self->engine();
    platform::Vec3 start = self->node().position();
    self->setParent(nullptr, true);
    float t = 0.0f;
    while (t < 1.0f) {
        // Either object may go away while the routine waits for the next frame, so both are tested
        // on each pass.
        if (!self || !target) co_return;
        self->node().setPosition(Slerp(start, target->node().position(), t));
        co_await platform::NextFrame{};
        // A time of 0 or less adds 1 at once, so the loop ends after one frame at the start
        // position.
        t += time > 0.0f ? engine.time().deltaTime / time : 1.0f;
    }
    if (self && target) self->setParent(target.get(), true);
}

void Follow(platform::Node& self, const platform::Node& target, float speed, bool lookAt,
            float deltaTime) {
    platform::Vec3 from = self.position(), to = target.position();
    platform::Vec3 d = to - from;
    float dist = glm::length(d), step = speed * deltaTime;
    self.setPosition(dist <= step || dist < 1e-6f ? to : from + d / dist * step);
    if (lookAt && dist > 1e-6f) self.lookAt(to);
}

}  // namespace Tarvok::Extentions::Tween
