#pragma once
// A UI toggle: an on/off switch that flips on a click. Listeners hear every change of the
// value (not a set to the same value); setIsOnWithoutNotify changes it silently.
#include "platform/scene/events.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/ui_graphic.hpp"
#include "platform/ui/ui_selectable.hpp"

namespace platform {

class UIToggle : public ComponentOf<UIToggle, UISelectable> {
public:
    EventList<bool> onValueChanged;
    /// Shown (enabled) exactly while the toggle is on; may be empty.
    Ref<UIGraphic> checkmark;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void awake() override { showCheckmark(); }
    void onPointerClick() override {
        if (acceptsPointer()) setIsOn(!isOn_);
    }

    void visitFields(FieldVisitor& v) override {
        UISelectable::visitFields(v);
        v.field("isOn", isOn_);
        v.field("checkmark", checkmark);
        v.field("onValueChanged", onValueChanged);
    }

private:
    void showCheckmark();
    bool isOn_ = true;
};

}  // namespace platform
