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

/// Eased progress of `t`, which is clamped to 0..1 first. Inline: tweens ease thousands of
/// values a frame.
[[gnu::always_inline]] inline float applyEase(Ease ease, float t) {
    // Overshoot of the back curves: about 10 % past the end value.
    constexpr float kBack = 1.70158f;
    constexpr float kBackInOut = kBack * 1.525f;
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InBack:
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            float s = 2.0f * t;
            if (s < 1.0f) return 0.5f * s * s * ((kBackInOut + 1.0f) * s - kBackInOut);
            s -= 2.0f;
            return 0.5f * (s * s * ((kBackInOut + 1.0f) * s + kBackInOut) + 2.0f);
        }
    }
    return t;
}

}  // namespace platform
