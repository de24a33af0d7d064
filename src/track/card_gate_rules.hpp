#pragma once
// The card gate's bar, apart from the scene.
#include <cmath>

namespace Tarvok::Runner::CardGateRules {

/// The bar's rise (out of 100) for one hit: 100 / (multiplier x damage). A hit that deals no
/// damage, or a record whose multiplier is 0 or below, leaves the bar as it is (0).
inline float FillStep(float multiplier, float damage) {
    if (!(multiplier > 0.0f) || !(damage > 0.0f)) return 0.0f;
    const float step = 100.0f / (multiplier * damage);
    return std::isfinite(step) ? step : 0.0f;
}

/// A fill that rounds up to 100 or more (above 99) completes the bar.
inline bool BarComplete(float fill) {
    return std::ceil(fill) >= 100.0f;
}

}  // namespace Tarvok::Runner::CardGateRules
