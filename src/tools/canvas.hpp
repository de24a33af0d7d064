#pragma once
// Canvas: conversions between UI elements, screen points and the world through the main
// camera. Screen points are pixels with the origin at the bottom left.
#include "platform/math/types.hpp"
#include "platform/scene/object.hpp"

namespace platform {
class Camera;
class RectNode;
}  // namespace platform

namespace Tarvok::Extentions::Canvas {

/// Whether a pointer at `screenPoint` is over a UI element that takes ray casts.
bool IsOverUI(const platform::Scene& scene, const platform::Vec2& screenPoint);

/// The world point under the element's screen position on the plane of its rectangle (the
/// plane through its world position facing the camera); zero without a camera.
platform::Vec3 GetWorldPosition(const platform::RectNode& canvasElement);

/// The world point where the ray from the main camera through the element's screen position
/// meets the plane through `planePos` with normal `planeUp`, at the distance the plane gives
/// (also when the ray points away from it; a parallel ray gives the camera's position).
/// Zero without a camera.
platform::Vec3 GetOverlayToWorldPosition(const platform::RectNode& UIElement,
                                         const platform::Vec3& planePos,
                                         const platform::Vec3& planeUp);
/// The same from a screen point.
platform::Vec3 GetOverlayToWorldPosition(const platform::Scene& scene,
                                         const platform::Vec2& screenPoint,
                                         const platform::Vec3& planePos,
                                         const platform::Vec3& planeUp);

/// The same through a given camera (a caller that already has the main one).
platform::Vec3 GetOverlayToWorldPosition(const platform::Camera& camera,
                                         const platform::Vec2& screenPoint,
                                         const platform::Vec3& planePos,
                                         const platform::Vec3& planeUp);

/// The main camera's screen position (x, y) of the object's world position; zero without one.
platform::Vec2 GetScreenPosition(const platform::Object& worldElement);

}  // namespace Tarvok::Extentions::Canvas
