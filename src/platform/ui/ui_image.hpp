#pragma once
// A UI image: a named sprite stretched over its RectNode's rect, tinted by `color`. A filled
// image shows only the part given by its fill amount (a progress bar, a radial timer).
#include <cstdint>
#include <string>

#include "platform/ui/ui_graphic.hpp"

namespace platform {

enum class FillMethod : int32_t {
    Horizontal,  // grows from the left (origin 0) or the right (origin 1)
    Vertical,    // grows from the bottom (origin 0) or the top (origin 1)
    Radial360,   // sweeps clockwise from the top
};

/// The built-in sprite of a filled circle.
inline constexpr const char* kCircleSprite = "Circle";

class UIImage : public ComponentOf<UIImage, UIGraphic> {
public:
    /// Name of the sprite image in assets (empty draws a plain rect of `color`; kCircleSprite
    /// a disc as wide as the rect's smaller side, centred in it).
    std::string sprite;
    /// Draw only the fill amount of the image.
    bool fillEnabled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;

    /// The shown part, kept within [0, 1] (1 = all of it).
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    void visitFields(FieldVisitor& v) override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
