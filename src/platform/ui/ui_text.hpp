#pragma once
// A UI text label, drawn inside its RectNode's rect.
#include <cstdint>
#include <string>

#include "platform/ui/ui_graphic.hpp"

namespace platform {

/// Where the text sits in its rect.
enum class TextAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class UIText : public ComponentOf<UIText, UIGraphic> {
public:
    std::string text;
    /// Height of a line in canvas units.
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    void visitFields(FieldVisitor& v) override {
        v.field("text", text);
        v.field("fontSize", fontSize);
        v.field("alignment", alignment);
        UIGraphic::visitFields(v);
    }
};

}  // namespace platform
