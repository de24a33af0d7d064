#pragma once
// One pointer (the mouse, or a finger) working the UI: press, drag, release and hover, turned
// into the pointer callbacks of the components on the target object (see ui_raycaster.hpp for
// which object that is):
//   press    onPointerDown on the target under the point
//   drag     onPointerDrag on the pressed target
//   release  onPointerUp on the pressed target, then onPointerClick when the release is over
//            the same target
//   move     onPointerExit / onPointerEnter when the target under the point changes
// Only active and enabled components are called. The window (or the headless input) owns one
// per pointer.
#include "platform/math/types.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class Scene;
class Object;
class Component;

class UIPointer {
public:
    /// Returns whether the point is over UI.
    bool press(Scene& scene, const Vec2& screenPoint);
    void drag(Scene& scene, const Vec2& screenPoint);
    void release(Scene& scene, const Vec2& screenPoint);
    void move(Scene& scene, const Vec2& screenPoint);

    /// The last point given, in pixels.
    const Vec2& position() const { return position_; }
    /// The object pressed and not yet released (empty when none, or once it is gone).
    Object* pressed() const { return pressed_.get(); }
    Object* hovered() const { return hovered_.get(); }

    /// The pointer whose callbacks are running, for controls that need its position
    /// (a slider follows it); null outside a callback.
    static const UIPointer* current() { return current_; }

private:
    Object* targetAt(Scene& scene, const Vec2& p) const;
    void send(Object* target, void (*call)(Component&));

    Vec2 position_{0.0f};
    Ref<Object> pressed_;
    Ref<Object> hovered_;
    static const UIPointer* current_;
};

}  // namespace platform
