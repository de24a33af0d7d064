/*
 * Turns rects and amounts into the shapes and corners that the painter draws, by arithmetic alone
 * and with no state. Pixels count upwards in y, so `min` is the bottom left corner and `max()` the
 * top right. A slider's fill is a linear image fill along its direction, while a radial fill
 * becomes a polygon instead of a smaller rect.
 */
#include "platform/window/ui_layout.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

ScreenRect filledRect(const ScreenRect& rect, FillMethod method, int origin, float amount) {
    const float t = std::clamp(amount, 0.0f, 1.0f);
    ScreenRect r = rect;
    if (method == FillMethod::Horizontal) {
        r.size.x = rect.size.x * t;
        // Origin 1 keeps the right edge fixed: a rect from x 100 to 300 at 0.25 becomes 50 wide,
        // starting at 250. Other origins fill from the left.
        if (origin == 1) r.min.x = rect.max().x - r.size.x;
    } else if (method == FillMethod::Vertical) {
        r.size.y = rect.size.y * t;
        if (origin == 1) r.min.y = rect.max().y - r.size.y;
    }
    return r;
}

std::vector<Vec2> radialFillPolygon(const ScreenRect& rect, float amount) {
    const float t = std::clamp(amount, 0.0f, 1.0f);
    std::vector<Vec2> points;
    if (t <= 0.0f) return points;
    const Vec2 c = rect.center();
    const Vec2 half = rect.size * 0.5f;
    points.push_back(c);
    // Points on the rect's outline at angles from the top, clockwise; one every 6 degrees
    // plus the end, each pushed out from the ellipse to the rect's edge.
    const int steps = std::max(1, static_cast<int>(std::ceil(t * 60.0f)));
    // Both ends are included: an amount of 0.25 gives 15 steps, so 16 outline points after the
    // centre.
    for (int i = 0; i <= steps; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * t * static_cast<float>(i) / steps;
        Vec2 d{std::sin(a), std::cos(a)};
        // Dividing by the larger component moves the direction onto a square: 45 degrees, (0.71,
        // 0.71), becomes the corner (1, 1). Sine and cosine are never both zero, so the division
        // holds.
        const float scale = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        points.push_back(c + d * scale * half);
    }
    return points;
}

Vec2 alignText(const ScreenRect& rect, const Vec2& textSize, TextAnchor anchor) {
    const int a = static_cast<int>(anchor);
    // Relies on the anchors being numbered in rows of three from the upper left: 5 gives column 2,
    // row 1, the middle right.
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    Vec2 p;
    p.x = column == 0   ? rect.min.x
          : column == 1 ? rect.center().x - textSize.x * 0.5f
                        : rect.max().x - textSize.x;
    p.y = row == 0   ? rect.max().y - textSize.y
          : row == 1 ? rect.center().y - textSize.y * 0.5f
                     : rect.min.y;
    return p;
}

ScreenRect sliderFill(const ScreenRect& rect, SliderDirection direction, float normalized) {
    switch (direction) {
        case SliderDirection::LeftToRight:
            return filledRect(rect, FillMethod::Horizontal, 0, normalized);
        case SliderDirection::RightToLeft:
            return filledRect(rect, FillMethod::Horizontal, 1, normalized);
        case SliderDirection::BottomToTop:
            return filledRect(rect, FillMethod::Vertical, 0, normalized);
        case SliderDirection::TopToBottom:
            return filledRect(rect, FillMethod::Vertical, 1, normalized);
    }
    // Reached only by a value outside the four directions, which shows the whole rect.
    return rect;
}

}  // namespace platform
