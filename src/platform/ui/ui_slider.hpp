#pragma once
// A UI slider: a value kept within [minValue, maxValue] (whole numbers when asked), set from
// code or by pressing and dragging along its RectNode. Listeners hear every change of the value.
//
// Changing the range moves the value into it (and notifies when that changes it). A range given
// upside down (min above max) is read with its ends swapped.
#include <cstdint>

#include "platform/math/types.hpp"
#include "platform/scene/events.hpp"
#include "platform/ui/ui_selectable.hpp"

namespace platform {

enum class SliderDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UISlider : public ComponentOf<UISlider, UISelectable> {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    EventList<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const { return value_; }
    /// Where the value sits in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;

    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool whole);
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setNormalizedValue(float t);
    /// Moves the value to the pointer at `screenPoint` along the slider's rect (the pointer
    /// press and drag do this).
    void setValueFromScreenPoint(const Vec2& screenPoint);

    void onPointerDown() override;
    void onPointerDrag() override;

    void visitFields(FieldVisitor& v) override;

private:
    float constrain(float v) const;
    void set(float v, bool notify);
    void followPointer();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace platform
