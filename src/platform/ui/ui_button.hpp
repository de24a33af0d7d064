#pragma once
// A UI button: a click (press and release over it) runs its listeners in order.
#include "platform/scene/events.hpp"
#include "platform/ui/ui_selectable.hpp"

namespace platform {

class UIButton : public ComponentOf<UIButton, UISelectable> {
public:
    EventList<> onClick;

    /// Runs the listeners when the button accepts the pointer; returns whether it did.
    bool click() {
        if (!acceptsPointer()) return false;
        onClick.invoke();
        return true;
    }
    void onPointerClick() override { click(); }

    void visitFields(FieldVisitor& v) override {
        UISelectable::visitFields(v);
        v.field("onClick", onClick);
    }
};

}  // namespace platform
