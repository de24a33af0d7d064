/*
 * Turns the engine's screen size and safe-area insets into the rect a UI tree is laid out in, and
 * that rect's size into a pixels-per-unit scale.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"

namespace platform {

Vec2 Canvas::screenSize() const {
    return engine().screenSize();
}

ScreenRect Canvas::area() const {
    const Vec2 screen = screenSize();
    const Engine::ScreenInsets& in = engine().safeAreaInsets();
    ScreenRect r;
    r.min = {std::clamp(in.left, 0.0f, screen.x), std::clamp(in.bottom, 0.0f, screen.y)};
    // At least one pixel each way, so scaleFactor never takes the logarithm of zero.
    r.size = {std::max(screen.x - r.min.x - std::max(in.right, 0.0f), 1.0f),
              std::max(screen.y - r.min.y - std::max(in.top, 0.0f), 1.0f)};
    return r;
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const Vec2 screen = area().size;
    if (fitInside)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // An area twice the reference width and equal in height gives 1 and 0; match 0.5 yields 2^0.5,
    // about 1.41.
    float byWidth = std::log2(screen.x / referenceResolution.x);
    float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace platform
