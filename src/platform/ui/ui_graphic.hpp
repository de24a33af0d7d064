#pragma once
// Base of the UI elements that draw (text, images). A graphic takes part in UI ray casts while
// raycastTarget is set; it needs a RectNode on its object to have a place on the screen.
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {

class RectNode;

class UIGraphic : public ComponentOf<UIGraphic> {
public:
    Color color = Color::white();
    /// Blocks and receives the pointer (see ui_raycaster.hpp).
    bool raycastTarget = true;

    /// The RectNode on the same object, or null.
    RectNode* rectNode() const;

    void visitFields(FieldVisitor& v) override {
        v.field("color", color);
        v.field("raycastTarget", raycastTarget);
    }
};

}  // namespace platform
