#pragma once
// The level being edited: its file, its records, their history, and what `level check` says
// of them.
#include <string>
#include <vector>

#include "core/level_editor/level_file.hpp"
#include "editor/edit_history.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Editor {

struct EditorLevel {
    std::string path;
    std::vector<LevelObject> objects;
    EditHistory history;
};

struct OpenResult {
    bool ok = false;
    /// Why the file cannot be edited, one line per problem, each naming the file.
    std::vector<std::string> errors;
    /// Problems of records that are kept as they are (the problems list shows them too).
    std::vector<std::string> warnings;
};

/// Reads `level.path`. A file that is missing is refused unless `create` is set (an empty level
/// then, saved on the first save); a file the editor would lose objects of (an unknown
/// template, a placement that is not one) is refused with the reader's messages, so a save
/// never drops what the file holds. `--new` on a file that exists is refused as well.
OpenResult OpenLevel(EditorLevel& level, bool create, platform::Engine& engine);

/// The problems of the records as `level check` reports them (object indexes are positions in
/// `objects`; -1 for the level as a whole).
std::vector<Tools::LevelEditor::LevelFileProblem> CheckRecords(
    const std::vector<LevelObject>& objects, platform::Engine& engine);

}  // namespace Tarvok::Editor
