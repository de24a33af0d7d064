#pragma once
// Base of the UI controls that the pointer works (buttons, toggles, sliders). A control that is
// not interactable still blocks the pointer but ignores it.
#include "platform/scene/component.hpp"

namespace platform {

class UISelectable : public ComponentOf<UISelectable> {
public:
    bool interactable = true;

    /// Interactable, enabled and on an active object.
    bool acceptsPointer() const { return interactable && isActiveAndEnabled(); }

    void visitFields(FieldVisitor& v) override { v.field("interactable", interactable); }
};

}  // namespace platform
