#include "platform/ui/rect_node.hpp"

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/ui/canvas.hpp"

namespace platform {

ScreenRect UILayout::screenRect() const {
    Vec2 a = toScreen(rect.min);
    Vec2 b = toScreen(rect.max());
    Vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
}

float RectNode::canvasScale() const {
    if (Canvas* c = getComponentInParent<Canvas>(true)) return c->scaleFactor();
    return 1.0f;
}

UILayout RectNode::layoutIn(const UILayout& parent, float k) const {
    Vec2 areaMin = parent.rect.min + anchorMin * parent.rect.size;
    Vec2 areaMax = parent.rect.min + anchorMax * parent.rect.size;
    Vec2 size = (areaMax - areaMin) + sizeDelta * k;
    Vec2 pivotAt = areaMin + (areaMax - areaMin) * pivot + anchoredPosition * k;

    UILayout self;
    self.rect = {pivotAt - pivot * size, size};
    self.pivot = pivotAt;
    // Children see this node's scale about its pivot on top of the parent's map.
    Vec3 ls = node().localScale();
    Vec2 s{ls.x, ls.y};
    self.scale = parent.scale * s;
    self.offset = parent.scale * (pivotAt - s * pivotAt) + parent.offset;
    return self;
}

namespace {

// The layout that the rect node on `o` (if any) lies in once it is placed: the chain of rect
// nodes from the top (the canvas, or the root when there is none) down to `o`. Recursive rather
// than a list, so that a layout asked for every frame costs no heap.
UILayout layoutDown(const Object* o, const Object* top, const UILayout& topLayout, float k) {
    if (o == nullptr || o == top) return topLayout;
    const UILayout above = layoutDown(o->parent(), top, topLayout, k);
    if (const RectNode* r = o->getComponent<RectNode>()) return r->layoutIn(above, k);
    return above;
}

}  // namespace

UILayout RectNode::layout() const {
    // The nearest canvas at or above this node; the rect nodes below it, down to this one.
    const Canvas* canvas = nullptr;
    for (const Object* o = &object(); o != nullptr && canvas == nullptr; o = o->parent())
        canvas = o->getComponent<Canvas>();
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    const UILayout top =
        canvas ? UILayout::area(canvas->area()) : UILayout::screen(engine().screenSize());
    return layoutDown(&object(), canvas ? &canvas->object() : nullptr, top, k);
}

ScreenRect RectNode::screenRect() const {
    return layout().screenRect();
}

Vec2 RectNode::screenPosition() const {
    UILayout l = layout();
    return l.toScreen(l.pivot);
}

}  // namespace platform
