#include "tools/canvas.hpp"

#include <glm/geometric.hpp>

#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"

namespace Tarvok::Extentions::Canvas {

platform::Vec3 GetOverlayToWorldPosition(const platform::Scene& scene,
                                         const platform::Vec2& screenPoint,
                                         const platform::Vec3& planePos,
                                         const platform::Vec3& planeUp) {
    const platform::Camera* cam = platform::Camera::main(scene);
    if (cam == nullptr) return platform::Vec3(0.0f);
    platform::Ray ray = cam->screenPointToRay(screenPoint);
    platform::Vec3 n = glm::length(planeUp) > 1e-6f ? glm::normalize(planeUp) : platform::kUp;
    float denom = glm::dot(ray.direction, n);
    float distance = std::abs(denom) < 1e-6f ? 0.0f : glm::dot(planePos - ray.origin, n) / denom;
    return ray.at(distance);
}

platform::Vec2 GetScreenPosition(const platform::Object& worldElement) {
    const platform::Camera* cam = platform::Camera::main(worldElement.scene());
    if (cam == nullptr) return platform::Vec2(0.0f);
    platform::Vec3 s = cam->worldToScreenPoint(worldElement.node().position());
    return {s.x, s.y};
}

}  // namespace Tarvok::Extentions::Canvas
