#pragma once
// The editor's window, drawn with Dear ImGui each frame: a tool bar (views, undo and redo,
// duplicate and delete, save and clear with their confirmations, play from here, the grid), the
// palette of templates on the left, the inspector and the level's problems on the right, and
// the track view between them (editor_viewport.cpp), where clicks place, select, box-select
// and drag.
#include <optional>
#include <vector>

#include "platform/math/types.hpp"

namespace Tarvok::Editor {

class Editor;

class EditorUi {
public:
    explicit EditorUi(Editor& editor) : editor_(editor) {}

    /// Draws the window and handles its input; call between ImGui's NewFrame and Render.
    void Draw();
    /// Set when "Play from here" was asked for; the caller starts the play and clears it.
    bool playRequested = false;

private:
    void DrawToolbar();
    void DrawPalette();
    void DrawInspector();
    void DrawProblems();
    void DrawLastRun();
    void DrawViewport();
    void DrawTrackMarks();
    void HandleKeys();
    void Focus(size_t index);

    Editor& editor_;
    // Dragging in the track view.
    enum class Drag { None, Objects, Box, Handle, Pan };
    Drag drag_ = Drag::None;
    platform::Vec2 pressAt_{0.0f};
    platform::Vec3 trackAt_{0.0f};
    platform::Vec3 dragDelta_{0.0f};
    std::vector<platform::Vec3> dragStart_;
    size_t handleIndex_ = 0;
    platform::Vec3 handlePosition_{0.0f};
    float panStartZ_ = 0.0f;
    // The view's rectangle on the screen (pixels, origin top left).
    platform::Vec2 viewMin_{0.0f}, viewMax_{0.0f};
};

}  // namespace Tarvok::Editor
