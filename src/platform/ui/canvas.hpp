#pragma once
// The root of a UI tree. Its rect is the whole screen; the UI under it is authored at a
// reference resolution and scaled to the real screen.
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {

class Canvas : public ComponentOf<Canvas> {
public:
    /// The screen size in pixels the UI was laid out for.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales with the screen's width, 1 with its height, in between a blend of the two
    /// (taken on a logarithmic scale, so 0.5 of a screen twice as wide and half as high is 1).
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a higher order draw on top and are hit first.
    int sortOrder = 0;

    /// Screen pixels per canvas unit (1 when the reference resolution is not usable).
    float scaleFactor() const;
    /// Screen size in pixels.
    Vec2 screenSize() const;

    void visitFields(FieldVisitor& v) override {
        v.field("referenceResolution", referenceResolution);
        v.field("matchWidthOrHeight", matchWidthOrHeight);
        v.field("sortOrder", sortOrder);
    }
};

}  // namespace platform
