#pragma once
#include <cstdint>

#include "platform/math/types.hpp"

namespace platform {

/// The last turn by Euler angles worked out, kept for the next tween that asks for the same
/// angles: tweens started together with the same turn and length ask for the same angles
/// one after another, and the turn is the same to the bit, so only new angles pay for the
/// trigonometry.
struct TurnMemo {
    Vec3 degrees{0.0f};  // compared to the bit; no turn to begin with
    Quat turn = identityRotation();
    /// The turn's components in the four orders a product with it takes them
    /// (see rotationProduct), filled together with `turn`.
    alignas(16) float lanes[4][4] = {{0, 0, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
};

}  // namespace platform
