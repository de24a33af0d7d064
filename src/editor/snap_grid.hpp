#pragma once
// The grid objects snap to on the track: `across` world units in x, `along` in z. A step of 0
// or less leaves that axis as it is.
#include <cmath>

#include "platform/math/types.hpp"

namespace Tarvok::Editor {

struct SnapGrid {
    float across = 0.5f;
    float along = 1.0f;
    bool on = true;

    static float Snap(float v, float step) {
        if (step <= 0.0f) return v;
        const float s = std::round(v / step) * step;
        return s == 0.0f ? 0.0f : s;  // no "-0" in a saved file
    }
    /// The point on the grid nearest `p` (y is kept).
    platform::Vec3 Apply(platform::Vec3 p) const {
        if (!on) return p;
        return {Snap(p.x, across), p.y, Snap(p.z, along)};
    }
};

}  // namespace Tarvok::Editor
