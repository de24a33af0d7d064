#include "platform/ui/ui_image.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void UIImage::setFillAmount(float amount) {
    // NaN would pass a clamp untouched; it shows nothing.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void UIImage::visitFields(FieldVisitor& v) {
    v.field("sprite", sprite);
    v.field("fillEnabled", fillEnabled);
    v.field("fillMethod", fillMethod);
    v.field("fillOrigin", fillOrigin);
    v.field("fillAmount", fillAmount_);
    setFillAmount(fillAmount_);  // a loaded value is kept in range too
    UIGraphic::visitFields(v);
}

}  // namespace platform
