#pragma once
// Geometry of UI drawing that needs no display: the shown part of a filled image, where text
// sits in its rect, and the flip from our screen pixels (origin bottom left) to a drawing
// surface's (origin top left).
#include <vector>

#include "platform/math/types.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_slider.hpp"
#include "platform/ui/ui_text.hpp"

namespace platform {

/// The part of `rect` a horizontal or vertical fill of `amount` (0..1) shows. Radial fills
/// give the whole rect here (see radialFillPolygon).
ScreenRect filledRect(const ScreenRect& rect, FillMethod method, int origin, float amount);

/// A radial fill sweeping clockwise from the top: the polygon of the shown part as a fan
/// around the rect's centre (first point the centre), or no points when nothing shows.
std::vector<Vec2> radialFillPolygon(const ScreenRect& rect, float amount);

/// The bottom left corner of a text block of `textSize` pixels placed in `rect` by `anchor`.
Vec2 alignText(const ScreenRect& rect, const Vec2& textSize, TextAnchor anchor);

/// The part of a slider's rect that shows its value (from its direction's start).
ScreenRect sliderFill(const ScreenRect& rect, SliderDirection direction, float normalized);

/// Our y (from the bottom of a screen `height` pixels high) as a y from the top.
inline float flipY(float y, float height) {
    return height - y;
}

}  // namespace platform
