#pragma once
// The root of a UI tree. Its rect is the screen's safe area (the whole screen on most
// devices); the UI under it is authored at a reference resolution and scaled to it.
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/rect_node.hpp"

namespace platform {

class Canvas : public ComponentOf<Canvas> {
public:
    /// The screen size in pixels the UI was laid out for.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales with the screen's width, 1 with its height, in between a blend of the two
    /// (taken on a logarithmic scale, so 0.5 of a screen twice as wide and half as high is 1).
    float matchWidthOrHeight = 0.5f;
    /// Scale so that the whole reference resolution fits inside the area, whatever its shape
    /// (the smaller of the width and height scales); matchWidthOrHeight is then unused.
    bool fitInside = false;
    /// Canvases with a higher order draw on top and are hit first.
    int sortOrder = 0;

    /// Screen pixels per canvas unit (1 when the reference resolution is not usable).
    float scaleFactor() const;
    /// Screen size in pixels.
    Vec2 screenSize() const;
    /// The rect the UI is laid out in: the screen less its safe-area insets, in pixels.
    ScreenRect area() const;

    void visitFields(FieldVisitor& v) override {
        v.field("referenceResolution", referenceResolution);
        v.field("matchWidthOrHeight", matchWidthOrHeight);
        v.field("fitInside", fitInside);
        v.field("sortOrder", sortOrder);
    }
};

}  // namespace platform
