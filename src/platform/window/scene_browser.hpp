#pragma once
// ImGui tools of the window: the scene inspector (objects as a tree; the selected object's
// components with their fields, editable where the field kind allows) and the debug console
// (the options of DebugConsole as buttons, numbers and checkboxes). Need an ImGui frame.
#include "platform/scene/object.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class Scene;
class Object;
class DebugConsole;

class SceneInspector {
public:
    /// Draws the inspector window; `open` is cleared when the user closes it.
    void draw(Scene& scene, bool* open);
    Object* selected() const { return selected_.get(); }
    void select(Object* object) { selected_ = Ref<Object>(object); }

private:
    void drawTree(Object& object);
    Ref<Object> selected_;
};

/// Draws the console window of `console`.
void drawDebugConsole(DebugConsole& console);

}  // namespace platform
