/*
 * Finds the RectNode that places a graphic, on the same object.
 */
#include "platform/ui/ui_graphic.hpp"

#include "platform/scene/object.hpp"
#include "platform/ui/rect_node.hpp"

namespace platform {

RectNode* UIGraphic::rectNode() const {
    return getComponent<RectNode>();
}

}  // namespace platform
