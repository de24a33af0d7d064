/*
 * Turns screen points into component callbacks: each event records its position, picks a target
 * object and hands it to send. A press stores the target that drag and release then use, wherever
 * the point has moved since; move tracks the hovered object separately.
 */
#include "platform/ui/ui_pointer.hpp"

#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/ui/ui_graphic.hpp"
#include "platform/ui/ui_raycaster.hpp"

namespace platform {

const UIPointer* UIPointer::current_ = nullptr;

Object* UIPointer::targetAt(Scene& scene, const Vec2& p) const {
    UIGraphic* hit = raycastUI(scene, p);
    return hit ? &pointerTarget(*hit) : nullptr;
}

void UIPointer::send(Object* target, void (*call)(Component&)) {
    if (target == nullptr) return;
    // A callback may add, remove or destroy components: call over references taken first.
    std::vector<Ref<Component>> list;
    for (const auto& c : target->components())
        list.emplace_back(c.get());
    // Saved and restored, so a callback that drives another pointer gets this one back as current.
    const UIPointer* outer = current_;
    current_ = this;
    for (const Ref<Component>& r : list) {
        // Checked right before each call, since an earlier callback may have removed or disabled
        // this component.
        Component* c = r.get();
        if (c != nullptr && c->isActiveAndEnabled()) call(*c);
    }
    current_ = outer;
}

bool UIPointer::press(Scene& scene, const Vec2& p) {
    position_ = p;
    Object* target = targetAt(scene, p);
    pressed_ = target;
    send(target, [](Component& c) { c.onPointerDown(); });
    return target != nullptr;
}

void UIPointer::drag(Scene&, const Vec2& p) {
    position_ = p;
    send(pressed_.get(), [](Component& c) { c.onPointerDrag(); });
}

void UIPointer::release(Scene& scene, const Vec2& p) {
    position_ = p;
    Object* pressed = pressed_.get();
    // Cleared before the callbacks, which therefore already see pressed() as null.
    pressed_.reset();
    if (pressed == nullptr) return;
    Ref<Object> keep(pressed);
    send(pressed, [](Component& c) { c.onPointerUp(); });
    // The up callbacks may have destroyed the object or covered it, so the target is looked up
    // afresh.
    if (keep.get() != nullptr && targetAt(scene, p) == keep.get())
        send(keep.get(), [](Component& c) { c.onPointerClick(); });
}

void UIPointer::move(Scene& scene, const Vec2& p) {
    position_ = p;
    Object* target = targetAt(scene, p);
    if (target == hovered_.get()) return;
    Object* old = hovered_.get();
    hovered_ = target;
    send(old, [](Component& c) { c.onPointerExit(); });
    // Read again from the reference because an exit callback may have destroyed the new target.
    if (hovered_.get() != nullptr) send(hovered_.get(), [](Component& c) { c.onPointerEnter(); });
}

}  // namespace platform
