/*
 * Places a polygon's canvas-unit points on the screen from its RectNode's pivot, its node's world
 * z angle and the canvas scale.
 */
#include "platform/ui/ui_polygon.hpp"

#include "platform/overlap2d/overlap2d.hpp"
#include "platform/scene/object.hpp"
#include "platform/ui/rect_node.hpp"

namespace platform {

std::vector<Vec2> UIPolygon::screenPoints() const {
    const RectNode* rect = getComponent<RectNode>();
    if (rect == nullptr) return {};
    return placePoints(points, rect->screenPosition(), worldZDegrees(node()), rect->canvasScale());
}

}  // namespace platform
