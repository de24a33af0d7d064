#include "platform/ui/rect_node.hpp"

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/ui/canvas.hpp"

namespace platform {

// A rect in layout space and the map from layout space to the screen (per-axis scale, then
// offset). Layout space is the screen before the local scales of the node and its ancestors.
struct RectNode::Layout {
    ScreenRect rect;
    Vec2 pivot{0.0f};  // layout space
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};

    Vec2 toScreen(const Vec2& p) const { return p * scale + offset; }
};

float RectNode::canvasScale() const {
    if (Canvas* c = getComponentInParent<Canvas>(true)) return c->scaleFactor();
    return 1.0f;
}

RectNode::Layout RectNode::resolve() const {
    // The chain of rect nodes from this one up to the canvas (or the last one with no canvas).
    std::vector<const RectNode*> chain;
    const Canvas* canvas = nullptr;
    for (const Object* o = &object(); o != nullptr; o = o->parent()) {
        if ((canvas = o->getComponent<Canvas>()) != nullptr) break;
        if (const RectNode* r = o->getComponent<RectNode>()) chain.push_back(r);
    }
    float k = canvas ? canvas->scaleFactor() : 1.0f;

    Layout parent;
    parent.rect = {Vec2(0.0f), engine().screenSize()};
    Layout self = parent;
    self.pivot = parent.rect.center();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectNode& r = **it;
        Vec2 areaMin = parent.rect.min + r.anchorMin * parent.rect.size;
        Vec2 areaMax = parent.rect.min + r.anchorMax * parent.rect.size;
        Vec2 size = (areaMax - areaMin) + r.sizeDelta * k;
        Vec2 pivotAt = areaMin + (areaMax - areaMin) * r.pivot + r.anchoredPosition * k;

        self.rect = {pivotAt - r.pivot * size, size};
        self.pivot = pivotAt;
        // Children see this node's scale about its pivot on top of the parent's map.
        Vec3 ls = r.node().localScale();
        Vec2 s{ls.x, ls.y};
        self.scale = parent.scale * s;
        self.offset = parent.scale * (pivotAt - s * pivotAt) + parent.offset;
        parent = self;
    }
    return self;
}

ScreenRect RectNode::screenRect() const {
    Layout l = resolve();
    Vec2 a = l.toScreen(l.rect.min);
    Vec2 b = l.toScreen(l.rect.max());
    Vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
}

Vec2 RectNode::screenPosition() const {
    Layout l = resolve();
    return l.toScreen(l.pivot);
}

}  // namespace platform
