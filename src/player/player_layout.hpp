#pragma once
// How the player is laid out for one to three gun slots: the sideways offset of its first
// child, its collider and its swipe clamp.
#include <optional>

#include "platform/math/types.hpp"

namespace Tarvok::Tools::Runner {

struct PlayerColliderShape {
    platform::Vec3 center;
    platform::Vec3 size;
};

/// Local x of the player's first child for `n` gun slots (the slots sit side by side and
/// this keeps the row centred on the player).
inline float FirstChildOffset(int n) {
    return -0.25f * static_cast<float>(n);
}

/// Largest distance of the player's local x from 0 with `n` gun slots.
inline float SwipeClampFor(int n) {
    return 2.9f - 0.3f * static_cast<float>(n);
}

/// The player's collider for 1, 2 or 3 gun slots; none for any other count (left unchanged).
inline std::optional<PlayerColliderShape> ColliderFor(int n) {
    switch (n) {
        case 1:
            return PlayerColliderShape{{0.02f, 0.0f, 0.6f}, {0.4f, 1.0f, 0.7f}};
        case 2:
            return PlayerColliderShape{{0.0f, 0.0f, 0.6f}, {0.9f, 1.0f, 0.7f}};
        case 3:
            return PlayerColliderShape{{0.0f, 0.0f, 0.6f}, {1.37f, 1.0f, 0.7f}};
        default:
            return std::nullopt;
    }
}

}  // namespace Tarvok::Tools::Runner
