#pragma once
// Easing curves: map a tween's linear progress t (0..1) to the eased progress.
// Every curve starts at 0 and ends at 1; the back curves overshoot on the way.
#include <cstdint>

namespace platform {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

/// The ease a tween gets when none is set: quick start, soft landing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress of `t`, which is clamped to 0..1 first.
float applyEase(Ease ease, float t);

}  // namespace platform
