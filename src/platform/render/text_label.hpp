#pragma once
// A 3D text label: text shown in the world at its node's position.
#include <string>

#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {

class TextLabel : public ComponentOf<TextLabel> {
public:
    std::string text;
    Color color = Color::white();
    /// Height of a line in world units.
    float size = 1.0f;

    void visitFields(FieldVisitor& v) override {
        v.field("text", text);
        v.field("color", color);
        v.field("size", size);
    }
};

}  // namespace platform
