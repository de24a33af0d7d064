#pragma once
// A 3D text label: text shown in the world at its node's position.
#include <limits>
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
    /// World height of the ground the label stands on: the part of it that goes below sinks
    /// out of sight, as the thing it names does.
    float groundHeight = -std::numeric_limits<float>::infinity();
    /// Distance from the camera beyond which the label has faded out (0: always shown). It
    /// fades in over the last quarter of this distance.
    float fadeDistance = 0.0f;

    void visitFields(FieldVisitor& v) override {
        v.field("text", text);
        v.field("color", color);
        v.field("size", size);
        v.field("groundHeight", groundHeight);
        v.field("fadeDistance", fadeDistance);
    }
};

}  // namespace platform
