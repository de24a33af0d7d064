#pragma once
// Hit tests of the UI: which element is under a screen point.
//
// UI draws canvas by canvas (lower sortOrder first; equal orders in hierarchy order), each in
// hierarchy order: a parent before its children, earlier siblings before later ones; what draws
// later is on top and is hit first. A canvas inside another canvas draws as part of it. Only
// graphics under an active and enabled canvas are drawn; only active and enabled graphics with
// raycastTarget set and a RectNode take part in hit tests.
//
// A hit belongs to a control (button, toggle, slider) when the control sits on the hit object
// or one of its ancestors; the nearest one takes it, even when it is not interactable (it
// then blocks the pointer and ignores it).
#include <vector>

#include "platform/math/types.hpp"
#include "platform/ui/rect_node.hpp"

namespace platform {

class Scene;
class Object;
class UIGraphic;
class UISelectable;

/// A graphic to draw and where (graphics without a RectNode fill their parent's rect).
struct UIDrawItem {
    UIGraphic* graphic;
    ScreenRect rect;
    bool hasRect;
};

/// Every drawn graphic of the scene, back to front (what the window draws, in its order).
std::vector<UIDrawItem> uiDrawList(const Scene& scene);

/// Every graphic under `screenPoint` that takes ray casts, topmost first.
std::vector<UIGraphic*> raycastUIAll(const Scene& scene, const Vec2& screenPoint);
/// The topmost graphic under `screenPoint` that takes ray casts, or null.
UIGraphic* raycastUI(const Scene& scene, const Vec2& screenPoint);
/// Whether the pointer at `screenPoint` is over UI (anything raycastUI would hit).
bool isPointerOverUI(const Scene& scene, const Vec2& screenPoint);

/// The control that owns the topmost hit, when it accepts the pointer; else null.
UISelectable* selectableAt(const Scene& scene, const Vec2& screenPoint);

/// The object that pointer events for a hit on `hit` go to: the nearest object at or above it
/// with a control, else the hit object itself.
Object& pointerTarget(UIGraphic& hit);

/// A press and a release at `screenPoint` (tests and the headless autopilot). Returns whether
/// the point was over UI.
bool clickUI(Scene& scene, const Vec2& screenPoint);

}  // namespace platform
