// The track view: the 3D scene shows through a window of ImGui's own that takes the mouse, and
// marks are drawn over it (a ruler along z, the finish and the placement stop, the cursor, the
// objects' markers and the selected object's path handles).
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "cards/second_area_controller.hpp"
#include "core/level_editor/level_kind.hpp"
#include "editor/editor.hpp"
#include "editor/editor_ui.hpp"
#include "editor/spline_handles.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Editor {

namespace {

constexpr float kPickPixels = 16.0f;
// World units from the centre line to each edge: cross lines run from x -4 to 4, and ruler ticks
// grow outward from x -4.
constexpr float kTrackHalfWidth = 4.0f;
const ImU32 kMarker = IM_COL32(255, 255, 255, 150);
const ImU32 kSelected = IM_COL32(255, 220, 40, 255);
const ImU32 kFinish = IM_COL32(255, 80, 80, 255);
const ImU32 kStop = IM_COL32(80, 200, 255, 255);
const ImU32 kCursor = IM_COL32(80, 255, 120, 255);
const ImU32 kRuler = IM_COL32(255, 255, 255, 200);

ImVec2 Im(platform::Vec2 v) {
    return {v.x, v.y};
}

// The stretch of track the views can show around the view's z: marks and markers outside it
// are not drawn, so a frame's work follows what is in view, not the level's length.
constexpr float kBehind = 60.0f;
// Reach ahead of the view's z. With the view at z 20, marks from z -40 to z 180 are drawn.
constexpr float kAhead = 160.0f;

// Both ends count as in view. Picking and box selection use this test too, so an object whose
// marker is not drawn for its distance can't be selected by mouse either.
bool InView(const EditorView& view, float z) {
    return z >= view.z - kBehind && z <= view.z + kAhead;
}

// Looks through the template's whole hierarchy, since the controller may sit on a child. An object
// without a loaded template is no stop.
bool IsStop(const LevelObject& lo) {
    const platform::Object* tpl = lo.Object.get();
    return tpl && tpl->getComponentInChildren<Runner::SecondAreaController>() != nullptr;
}

}  // namespace

// Runs one frame of the track view: place the camera, read the mouse, advance the drag held in
// drag_, then draw. The camera is placed before anything is projected, so picking and drawing
// share one pose; a scroll or pan made further down reaches the camera on the next frame. A drag
// lasts over many frames, with its start kept in members, and returns to Drag::None when its
// button is released.
void EditorUi::DrawViewport() {
    Editor& e = editor_;
    platform::Camera* camera = e.camera();
    if (platform::Object* cam = camera ? &camera->object() : nullptr) e.view.Place(cam->node());
    ImGui::SetNextWindowPos(Im(viewMin_), ImGuiCond_Always);
    ImGui::SetNextWindowSize(Im(viewMax_ - viewMin_), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##track view", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    // One invisible item as large as the window: hovering it is what tells a mouse over the track
    // from one over a panel, and the clicks below are all tested against that.
    ImGui::InvisibleButton("track", Im(viewMax_ - viewMin_),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    // The window is already begun, so this early way out has to end it as well.
    if (camera == nullptr) {
        ImGui::End();
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    const platform::Vec2 mouse{io.MousePos.x, io.MousePos.y};
    const bool hovered = ImGui::IsItemHovered();
    // Empty when the ray misses the plane, as with the mouse above the horizon in the runner view.
    // Each use below has to allow for that.
    const std::optional<platform::Vec3> onTrack = TrackPointAt(*camera, mouse);
    const auto& objects = e.objects();

    // What lies under the mouse: a path handle of the selected object, else the nearest marker.
    auto screenOf = [&](platform::Vec3 p) { return ScreenPointOf(*camera, p); };
    // Starting bestDistance at the pick radius rejects anything farther than 16 pixels. With <=,
    // the later of two equally near objects wins, which is also the one drawn on top.
    auto objectAt = [&](platform::Vec2 at) -> std::optional<size_t> {
        std::optional<size_t> best;
        float bestDistance = kPickPixels;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (!InView(e.view, objects[i].RootTransfrom.LocalPosition.z)) continue;
            auto s = screenOf(objects[i].RootTransfrom.LocalPosition);
            if (!s) continue;
            const float d = glm::length(*s - at);
            if (d <= bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };
    // Points into the editor's records, so it holds until an edit changes them; it is taken again
    // before drawing.
    const LevelObject* single = e.selection().size() == 1 ? &objects[e.selection()[0]] : nullptr;
    std::vector<platform::Vec3> handles;
    if (single) handles = SplinePointPositions(single->ParametersJSON);
    // Handles are stored relative to their object, so its position is added before projecting. The
    // first one in range is taken, not the nearest. With no single selection the list is empty and
    // single is never dereferenced.
    auto handleAt = [&](platform::Vec2 at) -> std::optional<size_t> {
        for (size_t i = 0; i < handles.size(); ++i)
            if (auto s = screenOf(single->RootTransfrom.LocalPosition + handles[i]);
                s && glm::length(*s - at) <= kPickPixels * 0.6f)
                return i;
        return std::nullopt;
    };

    // With Ctrl, each notch scales the height by 0.9, so one notch up takes 34 to 30.6 and one
    // down to about 37.8, held within 8 and 200. Without Ctrl a notch moves the view 4 units along
    // z.
    if (hovered && io.MouseWheel != 0.0f) {
        if (io.KeyCtrl)
            e.view.height = std::clamp(e.view.height * std::pow(0.9f, io.MouseWheel), 8.0f, 200.0f);
        else
            e.view.z += io.MouseWheel * 4.0f;
    }
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right) && onTrack)
        e.cursorZ = SnapGrid::Snap(onTrack->z, e.grid.on ? e.grid.along : 0.0f);
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Middle)) {
        drag_ = Drag::Pan;
        pressAt_ = mouse;
        panStartZ_ = e.view.z;
    }
    // Waits for drag_ to be None, so a left press during a pan does not take the drag over.
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && drag_ == Drag::None) {
        pressAt_ = mouse;
        trackAt_ = onTrack.value_or(platform::Vec3(0.0f));
        dragDelta_ = platform::Vec3(0.0f);
        // Handles are tried before markers, because a handle may lie over an object's marker and
        // would otherwise be out of reach. Dragging one needs a track point to follow.
        if (auto h = handleAt(mouse); h && onTrack) {
            drag_ = Drag::Handle;
            handleIndex_ = *h;
            handlePosition_ = handles[*h];
        } else if (auto hit = objectAt(mouse)) {
            // Pressing an object that is already selected leaves the selection alone, so a group
            // can be dragged by one of its members. An unselected one replaces the selection, or
            // joins it with Shift.
            if (!e.IsSelected(*hit)) {
                std::vector<size_t> s = io.KeyShift ? e.selection() : std::vector<size_t>{};
                s.push_back(*hit);
                e.Select(s);
            }
            // Without a track point there is nothing to measure the movement from, so the press
            // selects and starts no drag.
            drag_ = onTrack ? Drag::Objects : Drag::None;
            dragStart_.clear();
            // Kept in selection order: entry k is the start of the k-th selected object, which the
            // drag below relies on.
            for (size_t i : e.selection())
                dragStart_.push_back(objects[i].RootTransfrom.LocalPosition);
        } else {
            drag_ = Drag::Box;
        }
    }

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const bool down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    if (drag_ == Drag::Pan) {
        if (ImGui::IsMouseDown(ImGuiMouseButton_Middle)) {
            // Both points are projected again with the current camera. The pan itself shifts the
            // camera, and that shift moves both equally and cancels out; a stored track point
            // would feed the movement back into itself. Pressed at z 30 and now at z 35, a view
            // that started at z 20 goes to z 15, so the track follows the mouse.
            auto a = TrackPointAt(*camera, pressAt_);
            auto b = TrackPointAt(*camera, mouse);
            if (a && b) e.view.z = panStartZ_ - (b->z - a->z);
        } else {
            drag_ = Drag::None;
        }
    } else if (drag_ == Drag::Objects) {
        if (onTrack) {
            // The movement is snapped, not the resulting position, so objects keep their offsets
            // from the grid and from each other. Height never changes here. While the mouse is off
            // the plane the last movement stands.
            platform::Vec3 d = *onTrack - trackAt_;
            const bool snap = e.grid.on;
            dragDelta_ = {SnapGrid::Snap(d.x, snap ? e.grid.across : 0.0f), 0.0f,
                          SnapGrid::Snap(d.z, snap ? e.grid.along : 0.0f)};
        }
        // The live copies follow the mouse; the records change once, when the mouse lets go.
        for (size_t k = 0; k < e.selection().size() && k < dragStart_.size(); ++k)
            if (platform::Object* live = e.LiveCopy(e.selection()[k]))
                live->node().setLocalPosition(dragStart_[k] + dragDelta_);
        if (!down) {
            drag_ = Drag::None;
            // A press and release without movement is a plain click and must not become an edit.
            if (dragDelta_ != platform::Vec3(0.0f)) e.MoveSelection(dragDelta_);
        }
    } else if (drag_ == Drag::Handle) {
        if (onTrack && single) {
            // The handle follows in the object's own coordinates, and here the position itself is
            // snapped, unlike an object drag. Its height is kept, as the mouse gives a point on
            // the plane alone.
            const platform::Vec3 local = *onTrack - single->RootTransfrom.LocalPosition;
            handlePosition_ = {SnapGrid::Snap(local.x, e.grid.on ? e.grid.across : 0.0f),
                               handlePosition_.y,
                               SnapGrid::Snap(local.z, e.grid.on ? e.grid.along : 0.0f)};
        }
        if (!down) {
            drag_ = Drag::None;
            const Tools::LevelEditor::LevelKind* kind = single ? e.KindOf(*single) : nullptr;
            // Commits on release, and then just when the object's kind is known, the index still
            // fits the path and the point really moved.
            if (kind && handleIndex_ < handles.size() && handles[handleIndex_] != handlePosition_) {
                // The change is made on a copy and handed to Replace as a whole; the record that
                // single points at is not touched directly.
                LevelObject edited = *single;
                edited.ParametersJSON = WithSplinePointPosition(*kind, single->ParametersJSON,
                                                                handleIndex_, handlePosition_);
                e.Replace(e.selection()[0], std::move(edited), "Move a path point", "");
            }
        }
    } else if (drag_ == Drag::Box) {
        const platform::Vec2 lo = glm::min(pressAt_, mouse), hi = glm::max(pressAt_, mouse);
        // Up to 4 pixels of movement still counts as a click, so a slightly unsteady hand does not
        // draw a box.
        const bool moved = glm::length(mouse - pressAt_) > 4.0f;
        if (moved) {
            draw->AddRectFilled(Im(lo), Im(hi), IM_COL32(255, 220, 40, 40));
            draw->AddRect(Im(lo), Im(hi), kSelected);
        }
        if (!down) {
            drag_ = Drag::None;
            if (moved) {
                std::vector<size_t> inside = io.KeyShift ? e.selection() : std::vector<size_t>{};
                for (size_t i = 0; i < objects.size(); ++i)
                    if (auto s = InView(e.view, objects[i].RootTransfrom.LocalPosition.z)
                                     ? screenOf(objects[i].RootTransfrom.LocalPosition)
                                     : std::nullopt;
                        s && s->x >= lo.x && s->x <= hi.x && s->y >= lo.y && s->y <= hi.y)
                        inside.push_back(i);
                e.Select(inside);
            } else if (!e.placing.empty() && onTrack) {
                e.Place(e.placing, *onTrack);
            } else {
                e.Select({});
                if (onTrack)
                    e.cursorZ = SnapGrid::Snap(onTrack->z, e.grid.on ? e.grid.along : 0.0f);
            }
        }
    }

    // An edit above may have moved the records in memory.
    single = e.selection().size() == 1 ? &objects[e.selection()[0]] : nullptr;
    // Read again from the parameters, because a committed handle drag has just changed that text.
    handles = single ? SplinePointPositions(single->ParametersJSON) : std::vector<platform::Vec3>{};
    DrawTrackMarks();
    // Markers: every object, the selected ones ringed, and the selected object's path points.
    const auto& live = e.objects();
    for (size_t i = 0; i < live.size(); ++i) {
        platform::Vec3 p = live[i].RootTransfrom.LocalPosition;
        // The records keep their old positions until release, so the marker adds the movement
        // itself. On the release frame drag_ is already None and the movement is not added a
        // second time.
        if (drag_ == Drag::Objects && e.IsSelected(i)) p += dragDelta_;
        if (!InView(e.view, p.z)) continue;
        auto s = screenOf(p);
        if (!s) continue;
        if (e.IsSelected(i)) {
            draw->AddCircle(Im(*s), 14.0f, kSelected, 24, 3.0f);
            draw->AddText({s->x + 16.0f, s->y - 8.0f}, kSelected, live[i].templateName.c_str());
        } else {
            draw->AddCircle(Im(*s), 6.0f, kMarker, 12, live[i].ActiveSelf ? 2.0f : 1.0f);
        }
    }
    if (single) {
        // The last path point that could be projected. Points behind the camera are passed over,
        // so a line joins the visible points on either side of them.
        std::optional<platform::Vec2> last;
        for (size_t k = 0; k < handles.size(); ++k) {
            platform::Vec3 h = handles[k];
            // Shows the handle at its dragged place before the parameters are written.
            if (drag_ == Drag::Handle && k == handleIndex_) h = handlePosition_;
            auto s = screenOf(single->RootTransfrom.LocalPosition + h);
            if (!s) continue;
            if (last) draw->AddLine(Im(*last), Im(*s), kSelected, 1.5f);
            draw->AddRectFilled({s->x - 5, s->y - 5}, {s->x + 5, s->y + 5}, kSelected);
            last = s;
        }
    }
    if (hovered && onTrack && drag_ == Drag::None && !e.placing.empty()) {
        // Where a click would place.
        const platform::Vec3 at = e.grid.Apply(*onTrack);
        if (auto s = screenOf(at)) {
            draw->AddCircle(Im(*s), 10.0f, kCursor, 16, 2.0f);
            draw->AddText({s->x + 12, s->y - 8}, kCursor,
                          fmt::format("{} at x {:g}, z {:g}", e.placing, at.x, at.z).c_str());
        }
    }
    ImGui::End();
}

// Draws into the current ImGui window and uses the camera without a check, so it must be called
// between Begin and End with a camera present, as DrawViewport does.
void EditorUi::DrawTrackMarks() {
    Editor& e = editor_;
    platform::Camera* camera = e.camera();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    auto line = [&](float z, ImU32 colour, float thickness, const std::string& label) {
        auto a = ScreenPointOf(*camera, {-kTrackHalfWidth, 0.0f, z});
        auto b = ScreenPointOf(*camera, {kTrackHalfWidth, 0.0f, z});
        // Drops the whole line when either end is behind the camera; there is no clipping to the
        // visible part.
        if (!a || !b) return;
        draw->AddLine(Im(*a), Im(*b), colour, thickness);
        if (!label.empty()) draw->AddText({b->x + 6.0f, b->y - 8.0f}, colour, label.c_str());
    };
    // The ruler: a tick every world unit, longer every 5, numbered every 10.
    const float from = std::floor(e.view.z - kBehind), to = std::ceil(e.view.z + kAhead);
    // Both bounds are whole numbers, so z is too and the cast below is exact. For a view at z 20
    // the range would be -40 to 180, and the lower limit makes it -20 to 180. The remainder tests
    // also work below zero: -10 % 10 is 0.
    for (float z = std::max(from, -20.0f); z <= to; z += 1.0f) {
        const int zi = static_cast<int>(z);
        const float length = zi % 10 == 0 ? 1.2f : (zi % 5 == 0 ? 0.7f : 0.3f);
        auto a = ScreenPointOf(*camera, {-kTrackHalfWidth - length, 0.0f, z});
        auto b = ScreenPointOf(*camera, {-kTrackHalfWidth, 0.0f, z});
        if (!a || !b) continue;
        if (a->y < viewMin_.y || a->y > viewMax_.y) continue;
        draw->AddLine(Im(*a), Im(*b), kRuler, zi % 10 == 0 ? 2.0f : 1.0f);
        if (zi % 10 == 0) {
            const std::string text = fmt::format("{}", zi);
            const ImVec2 size = ImGui::CalcTextSize(text.c_str());
            // Moved left by the text's own width, so numbers of different lengths end at the same
            // distance from their ticks.
            draw->AddText({a->x - size.x - 4.0f, a->y - size.y * 0.5f}, kRuler, text.c_str());
        }
    }
    for (const LevelObject& lo : e.objects()) {
        const Tools::LevelEditor::LevelKind* kind = e.KindOf(lo);
        const float z = lo.RootTransfrom.LocalPosition.z;
        if (!InView(e.view, z)) continue;
        // Ending the run takes precedence: an object that also holds a stop gets the finish line
        // alone.
        if (kind && kind->canEndRun)
            line(z, kFinish, 3.0f, fmt::format("{} z {:g}", kind->name, z));
        else if (IsStop(lo))
            line(z, kStop, 3.0f, fmt::format("Placement stop z {:g}", z));
    }
    line(e.cursorZ, kCursor, 2.0f, fmt::format("> play from z {:g}", e.cursorZ));
}

}  // namespace Tarvok::Editor
