#pragma once
// The placement of a UI element inside its parent's rect (the parent RectNode, or the screen
// at a Canvas).
//
// Anchors are fractions of the parent rect (0..1, origin bottom left). With both anchors at one
// point the element has a fixed size (sizeDelta) and stands with its pivot at that point plus
// anchoredPosition; with anchors apart it stretches with the parent, sizeDelta adding to the
// stretched size. anchoredPosition and sizeDelta are in canvas units (pixels at the canvas'
// reference resolution), scaled to the screen by the Canvas.
//
// The node's local scale (x, y) scales the element and everything under it about its pivot;
// rotation is not taken into account. Screen rects are in pixels, origin at the bottom left.
#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {

/// An axis-aligned rectangle in screen pixels.
struct ScreenRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    /// Inclusive at the bottom left edges, exclusive at the top right ones, so two rects that
    /// share an edge never both hold a point.
    bool contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

/// How a subtree of the UI lies on the screen: a rect in layout space (the screen before the
/// local scales of the node and its ancestors) and the map from layout space to the screen.
struct UILayout {
    ScreenRect rect;
    Vec2 pivot{0.0f};  // layout space
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};

    /// The whole screen, unscaled (what a Canvas gives its children).
    static UILayout screen(const Vec2& size) {
        return {{Vec2(0.0f), size}, size * 0.5f, Vec2(1.0f), Vec2(0.0f)};
    }
    /// A part of the screen, unscaled (a canvas's safe area).
    static UILayout area(const ScreenRect& r) { return {r, r.center(), Vec2(1.0f), Vec2(0.0f)}; }
    Vec2 toScreen(const Vec2& p) const { return p * scale + offset; }
    /// The rect on the screen, in pixels.
    ScreenRect screenRect() const;
};

class RectNode : public ComponentOf<RectNode> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The element's own reference point, as a fraction of its rect.
    Vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchor reference point, in canvas units.
    Vec2 anchoredPosition{0.0f};
    /// Size added to the anchored area (the whole size when the anchors meet), in canvas units.
    Vec2 sizeDelta{100.0f, 100.0f};

    /// Where the element is on the screen.
    ScreenRect screenRect() const;
    /// The pivot on the screen, in pixels (the element's "position" as a screen point).
    Vec2 screenPosition() const;
    bool containsScreenPoint(const Vec2& p) const { return screenRect().contains(p); }

    /// Screen pixels per canvas unit of the canvas above (1 without one).
    float canvasScale() const;

    void visitFields(FieldVisitor& v) override {
        v.field("anchorMin", anchorMin);
        v.field("anchorMax", anchorMax);
        v.field("pivot", pivot);
        v.field("anchoredPosition", anchoredPosition);
        v.field("sizeDelta", sizeDelta);
    }

    /// This node's layout inside its parent's, with `canvasScale` pixels per canvas unit.
    UILayout layoutIn(const UILayout& parent, float canvasScale) const;
    /// This node's layout, resolved from the canvas down.
    UILayout layout() const;
};

}  // namespace platform
