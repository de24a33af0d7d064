#include "platform/ui/ui_raycaster.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_graphic.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "platform/ui/ui_selectable.hpp"

namespace platform {

namespace {

struct Keyed {
    int sortOrder;
    std::vector<int32_t> path;  // sibling indices from the scene root down
    UIGraphic* graphic;
};

Keyed keyOf(UIGraphic* g) {
    Keyed k{0, {}, g};
    const Object* o = &g->object();
    for (; o != nullptr; o = o->parent())
        k.path.push_back(o->siblingIndex());
    std::reverse(k.path.begin(), k.path.end());
    if (const Canvas* c = g->getComponentInParent<Canvas>(true)) k.sortOrder = c->sortOrder;
    return k;
}

}  // namespace

std::vector<UIGraphic*> uiDrawOrder(const Scene& scene) {
    std::vector<Keyed> keyed;
    for (UIGraphic* g : scene.findObjectsOfType<UIGraphic>())
        if (g->isActiveAndEnabled()) keyed.push_back(keyOf(g));
    // A parent's path is a prefix of its children's, so it sorts first; components on one
    // object keep their order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return a.path < b.path;
    });
    std::vector<UIGraphic*> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed)
        out.push_back(k.graphic);
    return out;
}

std::vector<UIGraphic*> raycastUIAll(const Scene& scene, const Vec2& p) {
    std::vector<UIGraphic*> order = uiDrawOrder(scene);
    std::vector<UIGraphic*> hits;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        UIGraphic* g = *it;
        if (!g->raycastTarget) continue;
        const RectNode* r = g->rectNode();
        if (r != nullptr && r->containsScreenPoint(p)) hits.push_back(g);
    }
    return hits;
}

UIGraphic* raycastUI(const Scene& scene, const Vec2& p) {
    std::vector<UIGraphic*> order = uiDrawOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        UIGraphic* g = *it;
        if (!g->raycastTarget) continue;
        const RectNode* r = g->rectNode();
        if (r != nullptr && r->containsScreenPoint(p)) return g;
    }
    return nullptr;
}

bool isPointerOverUI(const Scene& scene, const Vec2& p) {
    return raycastUI(scene, p) != nullptr;
}

Object& pointerTarget(UIGraphic& hit) {
    if (UISelectable* s = hit.getComponentInParent<UISelectable>()) return s->object();
    return hit.object();
}

UISelectable* selectableAt(const Scene& scene, const Vec2& p) {
    UIGraphic* hit = raycastUI(scene, p);
    if (hit == nullptr) return nullptr;
    UISelectable* s = hit->getComponentInParent<UISelectable>();
    return s != nullptr && s->acceptsPointer() ? s : nullptr;
}

bool clickUI(Scene& scene, const Vec2& p) {
    UIPointer pointer;
    bool over = pointer.press(scene, p);
    pointer.release(scene, p);
    return over;
}

}  // namespace platform
