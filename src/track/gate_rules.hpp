#pragma once
// The arithmetic of a multiplier gate, apart from the scene.
#include <limits>
#include <string>

#include "platform/math/types.hpp"

namespace Tarvok::Runner::GateRules {

/// The value after a hit once the planks are gone: value + damage, kept within
/// [-|clamp|, +|clamp|] and at most `ceiling` (a ceiling below the value or NaN leaves the value
/// as the bound). A NaN damage leaves the value.
float ValueAfterHit(float value, float damage, float clamp,
                    float ceiling = std::numeric_limits<float>::infinity());

/// How far below a gate beside it that started better a shot gate stays.
inline constexpr float kPairGap = 1.0f;

/// Planks a hit knocks off: its damage rounded up, at most the planks left; none for a
/// damage of 0 or less.
int PlanksKnockedOff(float damage, int planksLeft);

/// The value label: "+" and the rounded value when the value is above 0, else the rounded
/// value alone ("0" for zero, "-3" for -3.2).
std::string ValueText(float value);

/// The frame colour: green while the value is above 0, red otherwise (0..1 channels).
platform::Color FrameColor(float value);

/// Sinking: the container's local position at progress p (clamped to 0..1) from `start`.
platform::Vec3 SinkPosition(const platform::Vec3& start, float p);
inline constexpr float kSinkDepth = 3.0f;
inline constexpr float kSinkSeconds = 0.3f;

/// Half extents of the neighbour box of a gate with collider size `colliderSize`: the size
/// plus one unit along x (the size itself, not half of it, so the box reaches the gates that
/// stand beside this one).
platform::Vec3 NeighbourHalfExtents(const platform::Vec3& colliderSize);

}  // namespace Tarvok::Runner::GateRules
