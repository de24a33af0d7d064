#pragma once
// Canvas: conversions between screen (UI) points and the world through the main camera.
// Screen points are pixels with the origin at the bottom left.
#include "platform/math/types.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Extentions::Canvas {

/// The world point where the ray from the main camera through `screenPoint` meets the plane
/// through `planePos` with normal `planeUp`, at the distance the plane gives (also when the
/// ray points away from it; parallel rays give the camera's position). Zero without a camera.
platform::Vec3 GetOverlayToWorldPosition(const platform::Scene& scene,
                                         const platform::Vec2& screenPoint,
                                         const platform::Vec3& planePos,
                                         const platform::Vec3& planeUp);

/// The main camera's screen position (x, y) of the object's world position; zero without one.
platform::Vec2 GetScreenPosition(const platform::Object& worldElement);

}  // namespace Tarvok::Extentions::Canvas
