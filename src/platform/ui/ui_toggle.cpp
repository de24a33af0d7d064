/*
 * Stores the toggle's value and matches the checkmark to it before listeners are told, so they see
 * both updated.
 */
#include "platform/ui/ui_toggle.hpp"

namespace platform {

void UIToggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

void UIToggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheckmark();
}

void UIToggle::showCheckmark() {
    if (UIGraphic* g = checkmark.get()) g->setEnabled(isOn_);
}

}  // namespace platform
