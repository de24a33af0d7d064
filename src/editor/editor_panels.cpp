// The editor's tool bar, palette, inspector and problems list.
#include <SDL2/SDL_scancode.h>
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "core/level_editor/level_editor.hpp"
#include "core/level_editor/level_kind.hpp"
#include "editor/editor.hpp"
#include "editor/editor_ui.hpp"
#include "editor/field_widgets.hpp"
#include "editor/record_json.hpp"

namespace Tarvok::Editor {

namespace {

constexpr float kToolbarHeight = 58.0f;
constexpr float kPaletteWidth = 210.0f;
constexpr float kSideWidth = 350.0f;
// Panels cannot be moved, resized or collapsed, and ImGui stores no settings for them, so their
// place comes only from the sizes worked out each frame. Clicking one does not raise it above the
// others.
constexpr ImGuiWindowFlags kPanel = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoBringToFrontOnFocus;

// Opens a window and leaves it open: the caller adds its widgets and must call ImGui::End itself,
// once for each Panel.
void Panel(const char* title, ImVec2 at, ImVec2 size) {
    ImGui::SetNextWindowPos(at, ImGuiCond_Always);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    ImGui::Begin(title, nullptr, kPanel);
}

// Greys the button out when disabled. The result is true only if enabled is true, so callers can
// act on whatever that condition guarantees, such as a loader that is not null.
bool Button(const char* label, bool enabled) {
    if (!enabled) ImGui::BeginDisabled();
    const bool pressed = ImGui::Button(label);
    if (!enabled) ImGui::EndDisabled();
    return pressed && enabled;
}

}  // namespace

// The view rectangle is worked out first because DrawLastRun places its window by it. It stays at
// least one pixel wide: a 1280 pixel screen puts the right edge at 930, while a 500 pixel one
// gives 211 instead of 150.
void EditorUi::Draw() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    viewMin_ = {kPaletteWidth, kToolbarHeight};
    viewMax_ = {std::max(kPaletteWidth + 1.0f, screen.x - kSideWidth), screen.y};
    DrawViewport();
    DrawToolbar();
    DrawPalette();
    DrawInspector();
    DrawProblems();
    DrawLastRun();
    HandleKeys();
}

void EditorUi::DrawLastRun() {
    if (editor_.lastRun.empty()) return;
    const float width = viewMax_.x - viewMin_.x - 16.0f;
    // The pivot {0, 1} pins the window's bottom left corner, and a height of 0 lets it fit its
    // text, so a longer report grows upwards from the bottom of the track view.
    ImGui::SetNextWindowPos({viewMin_.x + 8.0f, viewMax_.y - 8.0f}, ImGuiCond_Always, {0.0f, 1.0f});
    ImGui::SetNextWindowSize({width, 0.0f}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin("Last run", nullptr, kPanel | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::TextUnformatted(editor_.status.c_str());
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(editor_.lastRun.c_str());
    ImGui::PopTextWrapPos();
    // Clearing the text is what hides the window, through the early return on the next frame; the
    // report is not kept anywhere here.
    if (ImGui::SmallButton("Hide")) editor_.lastRun.clear();
    ImGui::End();
}

void EditorUi::DrawToolbar() {
    Editor& e = editor_;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({0, 0}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({screen.x, kToolbarHeight}, ImGuiCond_Always);
    ImGui::Begin("Level editor", nullptr, kPanel | ImGuiWindowFlags_NoTitleBar);
    // ImGui compares this local number with each button's value to mark the active one. The view
    // itself changes only when a button reports a press, so a mode set elsewhere, as by the Tab
    // key, shows up on the next frame.
    int mode = e.view.mode == ViewMode::Top ? 0 : 1;
    if (ImGui::RadioButton("Top view", &mode, 0)) e.view.mode = ViewMode::Top;
    ImGui::SameLine();
    if (ImGui::RadioButton("Runner view", &mode, 1)) e.view.mode = ViewMode::Runner;
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    if (Button("Undo", e.level().history.canUndo())) e.Undo();
    // canUndo is asked again because the Undo just above may have used up the last entry, and the
    // label is read only while there is one. Redo does the same below.
    if (ImGui::IsItemHovered() && e.level().history.canUndo())
        ImGui::SetTooltip("Undo %s (Ctrl+Z)", e.level().history.undoLabel().c_str());
    ImGui::SameLine();
    if (Button("Redo", e.level().history.canRedo())) e.Redo();
    if (ImGui::IsItemHovered() && e.level().history.canRedo())
        ImGui::SetTooltip("Redo %s (Ctrl+Y)", e.level().history.redoLabel().c_str());
    ImGui::SameLine();
    if (Button("Duplicate", !e.selection().empty())) e.DuplicateSelection();
    ImGui::SameLine();
    if (Button("Delete", !e.selection().empty())) e.DeleteSelection();
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    Tools::LevelEditor::LevelEditor* loader = e.loader();
    // Both flags are read once, before any button can change them, so the question on the second
    // row matches the buttons drawn in this frame. If both are set, the save question wins.
    const bool saveSure = loader && loader->saveSure();
    const bool clearSure = loader && loader->clearSure();
    if (saveSure) {
        // The second step of a save: the level is written only now.
        if (ImGui::Button("Save: sure")) {
            loader->SaveData();
            std::string message;
            e.Save(message);
            e.status = message;
        }
        ImGui::SameLine();
        if (ImGui::Button("Not sure")) loader->NotSure();
    } else if (clearSure) {
        if (ImGui::Button("Clear: sure")) {
            e.ClearAll();
            // The loader is fetched again and tested for null after ClearAll, so this does not
            // lean on the pointer read before the records were removed.
            if (Tools::LevelEditor::LevelEditor* l = e.loader()) l->Clear();
            e.RecordsChanged();
        }
        ImGui::SameLine();
        if (ImGui::Button("Keep")) loader->ClearNot();
    } else {
        // The loader is used without a test of its own because Button cannot return true when it
        // is null. This press only raises the question; nothing is written until it is confirmed.
        if (Button("Save", loader != nullptr)) loader->SaveDataSure();
        ImGui::SameLine();
        if (Button("Clear", loader != nullptr && !e.objects().empty())) loader->ClearQuestion();
    }
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    if (ImGui::Button("Play from here")) playRequested = true;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip(
            "Play the level from the cursor's z (F5); right-click the track to "
            "move the cursor");
    ImGui::SameLine();
    ImGui::Checkbox("Autopilot", &e.playAutopilot);

    // Second row: the file, the grid, and what happened last.
    const std::string name = std::filesystem::path(e.level().path).filename().string();
    ImGui::Text("%s%s", name.c_str(), e.level().history.modified() ? " *" : "");
    ImGui::SameLine();
    ImGui::Checkbox("Snap", &e.grid.on);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    // Steps of 0 leave out ImGui's plus and minus buttons. Typed values are clamped right after,
    // so 250 becomes 100 and -1 becomes 0 before the frame ends.
    ImGui::InputFloat("across", &e.grid.across, 0.0f, 0.0f, "%g");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    ImGui::InputFloat("along", &e.grid.along, 0.0f, 0.0f, "%g");
    e.grid.across = std::clamp(e.grid.across, 0.0f, 100.0f);
    e.grid.along = std::clamp(e.grid.along, 0.0f, 100.0f);
    ImGui::SameLine();
    ImGui::Text("cursor z %g", e.cursorZ);
    ImGui::SameLine();
    // The second row has one message slot: a pending save comes first, then a pending clear, then
    // the last status. Problems only colour the save question and do not block saving.
    if (saveSure && !e.problems().empty())
        ImGui::TextColored({1.0f, 0.75f, 0.2f, 1.0f},
                           "The level has %zu problems; it can be saved all the same.",
                           e.problems().size());
    else if (saveSure)
        ImGui::TextUnformatted(("Write " + e.level().path + "?").c_str());
    else if (clearSure)
        ImGui::TextColored({1.0f, 0.75f, 0.2f, 1.0f},
                           "Remove every object? (Undo brings "
                           "them back)");
    else
        ImGui::TextUnformatted(e.status.c_str());
    ImGui::End();
}

void EditorUi::DrawPalette() {
    Editor& e = editor_;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    Panel("Palette", {0, kToolbarHeight}, {kPaletteWidth, screen.y - kToolbarHeight});
    if (ImGui::Selectable("Select and move", e.placing.empty())) e.placing.clear();
    std::string group;
    for (const PaletteEntry& entry : e.palette()) {
        const std::string kind = entry.kind ? entry.kind->name : "Without a record";
        // A heading is drawn whenever the kind differs from the entry before, so the palette must
        // list entries of one kind together: kinds A, A, B give two headings, but A, B, A would
        // give three.
        if (kind != group) {
            group = kind;
            ImGui::Separator();
            ImGui::TextDisabled("%s", kind.c_str());
        }
        ImGui::PushID(entry.templateName.c_str());
        const std::string label = "  " + entry.templateName;
        // Clicking the template that is already chosen empties placing, which returns to selecting
        // just as the top row does.
        if (ImGui::Selectable(label.c_str(), e.placing == entry.templateName))
            e.placing = e.placing == entry.templateName ? std::string() : entry.templateName;
        ImGui::PopID();
    }
    ImGui::Separator();
    ImGui::TextWrapped(
        "Click the track to place; drag to move; drag on empty track to select "
        "with a box; right-click sets the cursor; wheel scrolls.");
    ImGui::End();
}

void EditorUi::DrawInspector() {
    Editor& e = editor_;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // DrawProblems starts where this ends by using the same 0.62, so the two must change together.
    // On a screen 1058 pixels high, 1000 remain below the tool bar: the inspector takes 620, and
    // the problems start at 678 with 380 left.
    const float height = (screen.y - kToolbarHeight) * 0.62f;
    Panel("Inspector", {screen.x - kSideWidth, kToolbarHeight}, {kSideWidth, height});
    ImGui::PushItemWidth(170);
    if (e.selection().empty()) {
        ImGui::TextDisabled("Nothing selected");
    } else if (e.selection().size() > 1) {
        ImGui::Text("%zu objects selected", e.selection().size());
    } else {
        const size_t index = e.selection()[0];
        const LevelObject& lo = e.objects()[index];
        const Tools::LevelEditor::LevelKind* kind = e.KindOf(lo);
        ImGui::Text("Object %zu: %s", index, lo.templateName.c_str());
        if (kind) ImGui::TextDisabled("kind %s", kind->name.c_str());
        // Widgets change this copy, and the stored record changes only through Replace, which puts
        // the edit in the history. Edits made in one frame build on the same copy, so a later
        // Replace still holds the earlier change.
        LevelObject edited = lo;
        bool active = edited.ActiveSelf;
        if (ImGui::Checkbox("ActiveSelf", &active)) {
            edited.ActiveSelf = active;
            e.Replace(index, edited, "Set ActiveSelf", "");
        }
        platform::Vec3 p = lo.RootTransfrom.LocalPosition;
        // The widget writes three floats starting at x, so this relies on x, y and z lying next to
        // each other in Vec3.
        if (ImGui::InputFloat3("Position", &p.x, "%g")) {
            edited.RootTransfrom.LocalPosition = p;
            // The index in the merge key keeps objects apart: successive changes to object 3 share
            // "position 3" and undo as one step, while a move of object 4 starts another. Record
            // edits use a key of their own.
            e.Replace(index, edited, "Move " + lo.templateName, fmt::format("position {}", index));
        }
        if (kind && kind->makeRecord) {
            ImGui::Separator();
            std::unique_ptr<Tools::LevelEditor::KindRecord> record = kind->makeRecord();
            platform::LoadResult loaded = record->Load(lo.ParametersJSON);
            // The record is loaded afresh from its text each frame, so an undo shows at once. Text
            // that fails to load is shown raw with no fields to edit, which keeps it from being
            // overwritten; empty text is let through and edited from what makeRecord supplies.
            if (!loaded.ok && !lo.ParametersJSON.empty()) {
                ImGui::TextColored({1.0f, 0.4f, 0.4f, 1.0f}, "The record cannot be read: %s",
                                   loaded.message.c_str());
                ImGui::TextWrapped("%s", lo.ParametersJSON.c_str());
            } else if (const platform::Json before = RecordJson(record->Fields());
                       InspectFields(record->Fields())) {
                // The state in before was captured ahead of InspectFields, which edits the record
                // in place; taken later, it would equal the new state and show no change.
                edited.ParametersJSON =
                    EditedRecordText(lo.ParametersJSON, before, RecordJson(record->Fields()));
                e.Replace(index, edited, "Edit " + lo.templateName,
                          fmt::format("record {}", index));
            }
        }
        bool any = false;
        // Problems of the level as a whole carry -1 and so match no object; they appear only in
        // the problems list.
        for (const auto& problem : e.problems())
            if (problem.objectIndex == static_cast<int>(index)) {
                if (!any) ImGui::Separator();
                any = true;
                ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.4f, 1.0f));
                ImGui::TextWrapped("%s", problem.message.c_str());
                ImGui::PopStyleColor();
            }
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

void EditorUi::DrawProblems() {
    Editor& e = editor_;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const float top = kToolbarHeight + (screen.y - kToolbarHeight) * 0.62f;
    // ImGui identifies a window by the part after ###, so the count in the title can change while
    // it stays the same window.
    const std::string title = e.problems().empty()
                                  ? std::string("Problems: none###Problems")
                                  : fmt::format("Problems: {}###Problems", e.problems().size());
    Panel(title.c_str(), {screen.x - kSideWidth, top}, {kSideWidth, screen.y - top});
    if (e.problems().empty()) ImGui::TextDisabled("level check: OK");
    for (size_t i = 0; i < e.problems().size(); ++i) {
        const auto& p = e.problems()[i];
        // Every row uses the label "##row", so the pushed number is what tells the rows apart to
        // ImGui.
        ImGui::PushID(static_cast<int>(i));
        const std::string text = p.objectIndex < 0
                                     ? "level: " + p.message
                                     : fmt::format("object {}: {}", p.objectIndex, p.message);
        // The sign is tested before the cast, since -1 as a size_t would become a huge index.
        const bool selected =
            p.objectIndex >= 0 && e.IsSelected(static_cast<size_t>(p.objectIndex));
        // A row as tall as its wrapped text, the whole of it clickable.
        const float width = ImGui::GetContentRegionAvail().x;
        const ImVec2 size = ImGui::CalcTextSize(text.c_str(), nullptr, false, width);
        const ImVec2 at = ImGui::GetCursorPos();
        if (ImGui::Selectable("##row", selected, 0, ImVec2(0.0f, size.y)) && p.objectIndex >= 0 &&
            static_cast<size_t>(p.objectIndex) < e.objects().size()) {
            e.Select({static_cast<size_t>(p.objectIndex)});
            Focus(static_cast<size_t>(p.objectIndex));
        }
        const ImVec2 next = ImGui::GetCursorPos();
        // The text is drawn over the row from its saved start, wrapped at the width it was
        // measured with. The cursor then goes back to the place after the row, so the next one
        // starts below it.
        ImGui::SetCursorPos(at);
        ImGui::PushTextWrapPos(at.x + width);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::SetCursorPos(next);
        ImGui::PopID();
    }
    ImGui::End();
}

void EditorUi::Focus(size_t index) {
    // An index past the end leaves the view alone. For an object at z 30 the top view goes to 30
    // and the runner view to 26, four units before it.
    if (index < editor_.objects().size())
        editor_.view.z = editor_.objects()[index].RootTransfrom.LocalPosition.z +
                         (editor_.view.mode == ViewMode::Runner ? -4.0f : 0.0f);
}

void EditorUi::HandleKeys() {
    const ImGuiIO& io = ImGui::GetIO();
    // While a text field has the keyboard, Delete or Ctrl+Z belongs to the typing and must not
    // also change the level.
    if (io.WantTextInput) return;
    Editor& e = editor_;
    const bool ctrl = io.KeyCtrl;
    // Unlike the tool bar, the keys do not ask first whether there is anything to undo, redo, copy
    // or delete, so the Editor's methods must cope with an empty history or selection.
    if (ctrl && ImGui::IsKeyPressed(SDL_SCANCODE_Z)) {
        if (io.KeyShift)
            e.Redo();
        else
            e.Undo();
    }
    if (ctrl && ImGui::IsKeyPressed(SDL_SCANCODE_Y)) e.Redo();
    if (ctrl && ImGui::IsKeyPressed(SDL_SCANCODE_D)) e.DuplicateSelection();
    if (ImGui::IsKeyPressed(SDL_SCANCODE_DELETE)) e.DeleteSelection();
    if (ImGui::IsKeyPressed(SDL_SCANCODE_F5)) playRequested = true;
    if (ImGui::IsKeyPressed(SDL_SCANCODE_TAB))
        e.view.mode = e.view.mode == ViewMode::Top ? ViewMode::Runner : ViewMode::Top;
    // Escape leaves placing and drops the selection together, so one press brings back plain
    // selecting with nothing chosen.
    if (ImGui::IsKeyPressed(SDL_SCANCODE_ESCAPE)) {
        e.placing.clear();
        e.Select({});
    }
}

}  // namespace Tarvok::Editor
