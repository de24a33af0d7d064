#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"

namespace platform {

Vec2 Canvas::screenSize() const {
    return engine().screenSize();
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    Vec2 screen = screenSize();
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float byWidth = std::log2(screen.x / referenceResolution.x);
    float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace platform
