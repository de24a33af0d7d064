/*
 * Keeps a value inside a range, optionally on whole numbers, and lets the pointer move it. Setters
 * and range edits go through set, which constrains the value and notifies only on a change. A
 * press or drag becomes a fraction of the element's rect, then a value.
 */
#include "platform/ui/ui_slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/object.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_pointer.hpp"

namespace platform {

float UISlider::constrain(float v) const {
    // The bounds may be given in reverse, but std::clamp needs lo <= hi.
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    // NaN would pass the clamp unchanged.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) {
        // The nearest whole number inside the range; a range holding none keeps v as it is.
        float r = std::round(v);
        // In the range 0.4 to 2.4, 0.4 rounds to 0 and is raised to 1. In 0.2 to 0.8, 0.3 ends at
        // 0, still outside, so 0.3 stays.
        if (r < lo) r = std::ceil(lo);
        if (r > hi) r = std::floor(hi);
        if (r >= lo && r <= hi) v = r;
    }
    return v;
}

void UISlider::set(float v, bool notify) {
    float next = constrain(v);
    if (next == value_) return;
    // Stored before the listeners run, so one that sets the same value again stops at the check
    // above.
    value_ = next;
    if (notify) onValueChanged.invoke(value_);
}

void UISlider::setValue(float v) {
    set(v, true);
}
void UISlider::setValueWithoutNotify(float v) {
    set(v, false);
}

void UISlider::setMinValue(float v) {
    // The bound goes in first, so set pulls the current value into the new range and notifies if
    // it moved.
    minValue_ = v;
    set(value_, true);
}

void UISlider::setMaxValue(float v) {
    maxValue_ = v;
    set(value_, true);
}

void UISlider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    set(value_, true);
}

float UISlider::normalizedValue() const {
    float span = maxValue_ - minValue_;
    // An empty range reads as 0 instead of dividing by zero.
    if (std::abs(span) < 1e-12f) return 0.0f;
    // Reversed bounds work too: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void UISlider::setNormalizedValue(float t) {
    if (std::isnan(t)) return;
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void UISlider::setValueFromScreenPoint(const Vec2& p) {
    const RectNode* r = getComponent<RectNode>();
    if (r == nullptr) return;
    ScreenRect rect = r->screenRect();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float length = horizontal ? rect.size.x : rect.size.y;
    if (length <= 0.0f) return;
    float t = horizontal ? (p.x - rect.min.x) / length : (p.y - rect.min.y) / length;
    // Fractions grow rightwards and upwards, so the opposite directions are flipped: x 150 on a
    // rect from 100 to 300 gives 0.25, or 0.75 for RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1.0f - t;
    setNormalizedValue(t);
}

void UISlider::followPointer() {
    if (!acceptsPointer()) return;
    // Null when the handler is called outside a UIPointer callback; the value then stays put.
    if (const UIPointer* p = UIPointer::current()) setValueFromScreenPoint(p->position());
}

void UISlider::onPointerDown() {
    followPointer();
}
void UISlider::onPointerDrag() {
    followPointer();
}

void UISlider::visitFields(FieldVisitor& v) {
    UISelectable::visitFields(v);
    v.field("direction", direction);
    v.field("minValue", minValue_);
    v.field("maxValue", maxValue_);
    v.field("wholeNumbers", wholeNumbers_);
    v.field("value", value_);
    // Assigned directly rather than through set, so loading does not notify listeners.
    value_ = constrain(value_);  // a loaded value is kept in range too
    v.field("onValueChanged", onValueChanged);
}

}  // namespace platform
