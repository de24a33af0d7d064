/*
 * Converts between screen points, UI elements and world points by casting a camera ray and cutting
 * it with a plane. The overloads that take an element or a scene end in the one that takes a
 * camera, while GetWorldPosition builds its own plane from the camera's direction. The main camera
 * is looked up anew on each call that needs it, and without one the result is zero, which can also
 * be a genuine position.
 */
#include "tools/canvas.hpp"

#include <glm/geometric.hpp>

#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"

namespace Tarvok::Extentions::Canvas {

namespace {
// Distance along the ray to the plane; 0 for a ray parallel to it.
float PlaneDistance(const platform::Ray& ray, const platform::Vec3& planePos,
                    const platform::Vec3& planeUp) {
    // A normal shorter than 1e-6 has no usable direction to normalize, so platform::kUp takes its
    // place.
    platform::Vec3 n = glm::length(planeUp) > 1e-6f ? glm::normalize(planeUp) : platform::kUp;
    float denom = glm::dot(ray.direction, n);
    // With the origin at height 10, the plane at height 0 and a ray straight down this is -10 / -1
    // = 10. A plane behind the origin gives a negative distance.
    return std::abs(denom) < 1e-6f ? 0.0f : glm::dot(planePos - ray.origin, n) / denom;
}
}  // namespace

bool IsOverUI(const platform::Scene& scene, const platform::Vec2& screenPoint) {
    return platform::raycastUI(scene, screenPoint) != nullptr;
}

platform::Vec3 GetWorldPosition(const platform::RectNode& canvasElement) {
    const platform::Camera* cam = platform::Camera::main(canvasElement.scene());
    if (cam == nullptr) return platform::Vec3(0.0f);
    platform::Ray ray = cam->screenPointToRay(canvasElement.screenPosition());
    platform::Vec3 at = canvasElement.node().position();
    // The normal's sign does not matter here: turning it round flips both the numerator and the
    // denominator in PlaneDistance.
    return ray.at(PlaneDistance(ray, at, -cam->node().forward()));
}

platform::Vec3 GetOverlayToWorldPosition(const platform::Scene& scene,
                                         const platform::Vec2& screenPoint,
                                         const platform::Vec3& planePos,
                                         const platform::Vec3& planeUp) {
    const platform::Camera* cam = platform::Camera::main(scene);
    if (cam == nullptr) return platform::Vec3(0.0f);
    return GetOverlayToWorldPosition(*cam, screenPoint, planePos, planeUp);
}

platform::Vec3 GetOverlayToWorldPosition(const platform::Camera& camera,
                                         const platform::Vec2& screenPoint,
                                         const platform::Vec3& planePos,
                                         const platform::Vec3& planeUp) {
    platform::Ray ray = camera.screenPointToRay(screenPoint);
    return ray.at(PlaneDistance(ray, planePos, planeUp));
}

platform::Vec3 GetOverlayToWorldPosition(const platform::RectNode& UIElement,
                                         const platform::Vec3& planePos,
                                         const platform::Vec3& planeUp) {
    return GetOverlayToWorldPosition(UIElement.scene(), UIElement.screenPosition(), planePos,
                                     planeUp);
}

platform::Vec2 GetScreenPosition(const platform::Object& worldElement) {
    const platform::Camera* cam = platform::Camera::main(worldElement.scene());
    if (cam == nullptr) return platform::Vec2(0.0f);
    platform::Vec3 s = cam->worldToScreenPoint(worldElement.node().position());
    // Only x and y are passed on; the third component is dropped.
    return {s.x, s.y};
}

}  // namespace Tarvok::Extentions::Canvas
