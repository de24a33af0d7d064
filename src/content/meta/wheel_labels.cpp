/*
 * Each frame places the labels on a circle around the disc's centre, at the angle the disc has
 * turned to.
 */
#include "content/meta/wheel_labels.hpp"

#include <cmath>

#include "platform/overlap2d/overlap2d.hpp"
#include "platform/scene/object.hpp"
#include "platform/ui/rect_node.hpp"

namespace Tarvok::Content {

void WheelLabels::lateUpdate() {
    const float turn = platform::worldZDegrees(node());
    for (const Label& l : labels) {
        if (!l.rect) continue;
        // The added 90 makes zero point up: turn 0 and degrees 0 give the position (0, radius).
        const float a = (turn + l.degrees + 90.0f) * 3.14159265f / 180.0f;
        l.rect->anchoredPosition = {radius * std::cos(a), radius * std::sin(a)};
    }
}

}  // namespace Tarvok::Content
