#pragma once
// The edits of a level as a list of commands over its records, for undo and redo. A command
// changes records at positions of the list: a record put in (no `before`), taken out (no
// `after`) or replaced. Changes apply in order and undo in reverse order, so a command may
// take out several records or put in several at once.
#include <optional>
#include <string>
#include <vector>

#include "core/level_editor/level_object.hpp"

namespace Tarvok::Editor {

using Tools::LevelEditor::LevelObject;

struct RecordChange {
    /// Position in the list when the change applies.
    size_t index = 0;
    std::optional<LevelObject> before;
    std::optional<LevelObject> after;
};

struct EditCommand {
    /// What the edit did, as the history shows it ("Place MultiplierGate", "Move 2 objects").
    std::string label;
    std::vector<RecordChange> changes;
    /// Edits of the same record that follow one another with the same key (a value dragged in
    /// the inspector) merge into one command; empty keys never merge.
    std::string mergeKey;
};

class EditHistory {
public:
    /// Applies `command` to `objects` and keeps it for undo; redo is forgotten.
    void Do(std::vector<LevelObject>& objects, EditCommand command);
    /// False when there is nothing to undo (or redo).
    bool Undo(std::vector<LevelObject>& objects);
    bool Redo(std::vector<LevelObject>& objects);
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    /// The label of the command an undo (a redo) would take back (do again).
    const std::string& undoLabel() const;
    const std::string& redoLabel() const;
    /// Edits since the last MarkSaved.
    bool modified() const { return savedAt_ != static_cast<long>(done_.size()); }
    void MarkSaved() { savedAt_ = static_cast<long>(done_.size()); }
    /// Stops the last command from merging with the next one.
    void Seal() { sealed_ = true; }

private:
    std::vector<EditCommand> done_;
    std::vector<EditCommand> undone_;
    long savedAt_ = 0;
    bool sealed_ = true;
};

/// Applies the changes in order (forward) or takes them back in reverse order.
void ApplyChanges(std::vector<LevelObject>& objects, const std::vector<RecordChange>& changes,
                  bool forward);

}  // namespace Tarvok::Editor
