#include "platform/ui/rect_node.hpp"

#include <vector>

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

UILayout RectNode::layout() const {
    // The chain of rect nodes from this one up to the canvas (or the last one with no canvas).
    std::vector<const RectNode*> chain;
    const Canvas* canvas = nullptr;
    for (const Object* o = &object(); o != nullptr; o = o->parent()) {
        if ((canvas = o->getComponent<Canvas>()) != nullptr) break;
        if (const RectNode* r = o->getComponent<RectNode>()) chain.push_back(r);
    }
    float k = canvas ? canvas->scaleFactor() : 1.0f;
    UILayout l = canvas ? UILayout::area(canvas->area()) : UILayout::screen(engine().screenSize());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        l = (*it)->layoutIn(l, k);
    return l;
}

ScreenRect RectNode::screenRect() const {
    return layout().screenRect();
}

Vec2 RectNode::screenPosition() const {
    UILayout l = layout();
    return l.toScreen(l.pivot);
}

}  // namespace platform
