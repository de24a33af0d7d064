#pragma once
// The level editor: the level's records and their history, the live copies the game's
// templates make of them in the game scene, the selection, and every edit as a command.
//
// The editor runs in the game scene with nobody playing: the level manager builds the records
// being edited, the player, the HUD and the game's cameras are switched off, and a camera of
// the editor's own looks at the track (editor_view.hpp). "Play from here" loads the game
// scene again with the same records and the player placed at the cursor (play_from_here.hpp).
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/level_editor/level_file.hpp"
#include "editor/editor_level.hpp"
#include "editor/editor_view.hpp"
#include "editor/snap_grid.hpp"
#include "platform/scene/ref.hpp"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace Tarvok::Content {
class Game;
}

namespace Tarvok::Tools::LevelEditor {
class LevelEditor;
struct LevelKind;
}  // namespace Tarvok::Tools::LevelEditor

namespace Tarvok::Editor {

/// The scene the editor builds its track view in, beside the game's own scenes.
inline constexpr int kEditSceneIndex = 40;
/// The game scene of a play from the cursor.
inline constexpr int kPlaySceneIndex = 41;

/// One entry of the palette: a template, and the kind it carries (null for templates placed
/// without a kind, such as the placement stop).
struct PaletteEntry {
    std::string templateName;
    const Tools::LevelEditor::LevelKind* kind = nullptr;
};

class Editor {
public:
    Editor(Content::Game& game, EditorLevel level);
    Editor(const Editor&) = delete;

    platform::Engine& engine();
    EditorLevel& level() { return level_; }
    const std::vector<LevelObject>& objects() const { return level_.objects; }

    // --- scenes ------------------------------------------------------------------------------
    /// Loads the editing scene at once (the first time, and back from a play).
    void OpenEditScene();
    /// The editing scene's camera (null while playing).
    platform::Camera* camera() const;

    // --- edits (each one command of the history) ----------------------------------------------
    /// Places a record of `templateName` at `at` (snapped); selects it. False for an unknown
    /// template.
    bool Place(const std::string& templateName, platform::Vec3 at);
    /// Moves the selected records by `delta` (their new places snapped).
    void MoveSelection(platform::Vec3 delta);
    void DeleteSelection();
    /// Copies of the selected records, one grid step along the track further; they become the
    /// selection.
    void DuplicateSelection();
    /// Replaces the record at `index` (an inspector edit); edits with the same `mergeKey`
    /// following one another undo as one.
    void Replace(size_t index, LevelObject record, const std::string& label,
                 const std::string& mergeKey);
    /// Removes every record (the confirmed clear).
    void ClearAll();
    void Undo();
    void Redo();

    // --- selection ----------------------------------------------------------------------------
    const std::vector<size_t>& selection() const { return selection_; }
    void Select(std::vector<size_t> indexes);
    bool IsSelected(size_t index) const;

    // --- saving ------------------------------------------------------------------------------
    /// Writes the level file (through a temporary file, so a failed write keeps the old one).
    /// False, with why, when it cannot be written.
    bool Save(std::string& message);

    // --- what the editor shows -----------------------------------------------------------------
    const std::vector<Tools::LevelEditor::LevelFileProblem>& problems() const { return problems_; }
    const std::vector<PaletteEntry>& palette() const { return palette_; }
    /// The live copy of record `index` in the scene (null when there is none).
    platform::Object* LiveCopy(size_t index) const;
    /// The level loader of the editing scene (its confirmation flags guard save and clear).
    Tools::LevelEditor::LevelEditor* loader() const;
    /// The kind of a record, or null.
    const Tools::LevelEditor::LevelKind* KindOf(const LevelObject& record) const;

    EditorView view;
    SnapGrid grid;
    /// Where a play from here starts.
    float cursorZ = 0.0f;
    /// The palette's template that a click on the track places (empty: clicks select).
    std::string placing;
    /// The last message for the status line (a save, a play's report line).
    std::string status;
    /// The report line of the last play from here (empty before one).
    std::string lastRun;
    /// Whether a play from here is steered by the autopilot.
    bool playAutopilot = true;

    /// Rebuilds the live copies and the problems after the records changed.
    void RecordsChanged();

private:
    void BuildLive();
    void Do(EditCommand command);

    Content::Game& game_;
    EditorLevel level_;
    std::vector<size_t> selection_;
    std::vector<Tools::LevelEditor::LevelFileProblem> problems_;
    std::vector<PaletteEntry> palette_;
    std::vector<platform::Ref<platform::Object>> live_;
    // The kind each template carries (null: none), found once per template.
    mutable std::unordered_map<const platform::Object*, const Tools::LevelEditor::LevelKind*>
        kindOfTemplate_;
    platform::Ref<platform::Object> camera_;
};

}  // namespace Tarvok::Editor
