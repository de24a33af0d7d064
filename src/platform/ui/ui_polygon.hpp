#pragma once
// A UI polygon: a convex outline filled with `color` (dial segments, pointers). Its points are
// in canvas units around its RectNode's pivot and turn with the z rotation of its node in the
// world (the only UI graphic that does). Hit tests use its rect, as for any graphic.
#include <vector>

#include "platform/ui/ui_graphic.hpp"

namespace platform {

class UIPolygon : public ComponentOf<UIPolygon, UIGraphic> {
public:
    std::vector<Vec2> points;

    /// The outline on the screen, in pixels (empty without a RectNode).
    std::vector<Vec2> screenPoints() const;

    void visitFields(FieldVisitor& v) override {
        v.field("points", points);
        UIGraphic::visitFields(v);
    }
};

}  // namespace platform
