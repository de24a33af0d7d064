#pragma once
// Tween: two hand-made movement helpers.
#include "platform/math/types.hpp"
#include "platform/routine/routine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/ref.hpp"

namespace Tarvok::Extentions::Tween {

/// Spherical interpolation of two position vectors: the direction from the world origin
/// turns from a to b while the length blends linearly. t is not clamped.
platform::Vec3 Slerp(const platform::Vec3& a, const platform::Vec3& b, float t);

/// A frame routine: detaches `self` (keeping its world position) and carries it to
/// `target`'s current position over `time` seconds on a spherical path, then parents it to
/// `target`. The last frame below t = 1 sets the last position; there is no snap. Ends early
/// when `self` is gone; when `target` is gone it stops where it is, unparented.
platform::Routine LinearTween(platform::Ref<platform::Object> self,
                              platform::Ref<platform::Object> target, float time);

/// One following step (call it every frame): moves `self` towards `target` by at most
/// speed x deltaTime without overshooting; with `lookAt` turns its forward to the target.
void Follow(platform::Node& self, const platform::Node& target, float speed, bool lookAt,
            float deltaTime);

}  // namespace Tarvok::Extentions::Tween
