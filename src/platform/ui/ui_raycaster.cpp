/*
 * Builds the UI draw list of a scene and answers hit tests from that same list, so hits follow the
 * drawing order. uiDrawList sorts the outermost canvases, collect walks each one depth first, and
 * the ray casts read the result from the back. The list is rebuilt on every call and holds plain
 * pointers, so use it before components are destroyed.
 */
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

// Appends the drawn graphics of `o` and its active descendants in drawing order, laying the
// rects out on the way down.
void collect(const Object& o, const UILayout& parent, float k, bool isCanvas,
             std::vector<UIDrawItem>& out) {
    // Stopping here leaves out the whole subtree, not just this object.
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    UILayout layout = parent;
    bool hasRect = isCanvas;
    // The outermost canvas's object keeps the canvas area as its rect, even if it also has a
    // RectNode.
    if (!isCanvas)
        if (const RectNode* r = o.getComponent<RectNode>()) {
            layout = r->layoutIn(parent, k);
            hasRect = true;
        }
    // Without a RectNode this is the parent's rect, and hasRect stays false: the graphic is drawn
    // but never hit.
    ScreenRect rect = layout.screenRect();
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g != nullptr && g->isActiveAndEnabled())
            out.push_back({g, rect, hasRect});
    // Passing false makes a nested canvas an ordinary object: its own area and scale are not used,
    // and k stays that of the outermost canvas.
    for (const Object* child : o.children())
        collect(*child, layout, k, false, out);
}

struct CanvasKey {
    int sortOrder;
    std::vector<int32_t> path;  // sibling indices from the scene root down
    const Canvas* canvas;
};

}  // namespace

std::vector<UIDrawItem> uiDrawList(const Scene& scene) {
    // Only outermost canvases order the drawing; a canvas inside another draws with it.
    std::vector<CanvasKey> canvases;
    for (Canvas* c : scene.findObjectsOfType<Canvas>()) {
        const Object* o = &c->object();
        if (!c->isActiveAndEnabled()) continue;
        // The search starts at the parent so that a canvas does not find itself.
        if (o->parent() != nullptr && o->parent()->getComponentInParent<Canvas>() != nullptr)
            continue;
        CanvasKey k{c->sortOrder, {}, c};
        // Collected from the object upwards, then reversed: index 2 under a root with index 1
        // gives {2, 1}, then {1, 2}.
        for (; o != nullptr; o = o->parent())
            k.path.push_back(o->siblingIndex());
        std::reverse(k.path.begin(), k.path.end());
        canvases.push_back(std::move(k));
    }
    std::sort(canvases.begin(), canvases.end(), [](const CanvasKey& a, const CanvasKey& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        // Lexicographic order is hierarchy order: {0, 5} comes before {1}, and {1} before {1, 2}.
        return a.path < b.path;
    });
    std::vector<UIDrawItem> out;
    for (const CanvasKey& k : canvases)
        collect(k.canvas->object(), UILayout::area(k.canvas->area()), k.canvas->scaleFactor(), true,
                out);
    return out;
}

std::vector<UIGraphic*> raycastUIAll(const Scene& scene, const Vec2& p) {
    std::vector<UIDrawItem> list = uiDrawList(scene);
    std::vector<UIGraphic*> hits;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->graphic->raycastTarget && it->hasRect && it->rect.contains(p))
            hits.push_back(it->graphic);
    return hits;
}

UIGraphic* raycastUI(const Scene& scene, const Vec2& p) {
    std::vector<UIDrawItem> list = uiDrawList(scene);
    // The last item drawn is on top, so the first match from the back wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->graphic->raycastTarget && it->hasRect && it->rect.contains(p)) return it->graphic;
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
    // Only the nearest control found is asked; if it refuses the pointer the result is null, not a
    // control further up.
    return s != nullptr && s->acceptsPointer() ? s : nullptr;
}

bool clickUI(Scene& scene, const Vec2& p) {
    UIPointer pointer;
    bool over = pointer.press(scene, p);
    // The click follows only if the same target is still on top after the down and up callbacks.
    pointer.release(scene, p);
    return over;
}

}  // namespace platform
