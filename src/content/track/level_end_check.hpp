#pragma once
// What the kinds' checks find in a level file (the problems of each placed object's record as
// the game would load it, such as a Finish whose Length builds no row of capsules or a
// SpeedModifier whose Multiplier would stop the player), and a level with no active object
// that can end the run. The game still ends such runs (the track's end wins them, a zone
// keeps a least factor), but a level designer should hear of them.
#include <string>
#include <string_view>
#include <vector>

#include "core/level_editor/level_file.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Content {

/// The problems above for the level file at `path`, each with the object's index in the file
/// (-1 for the file as a whole). A file that cannot be read or parsed gives none here: the
/// level file reader reports it.
std::vector<Tools::LevelEditor::LevelFileProblem> LevelEndProblems(const std::string& path,
                                                                   platform::Engine& engine);
/// The same for the text of a level file (the level editor checks its records as it goes).
std::vector<Tools::LevelEditor::LevelFileProblem> LevelEndProblemsOfText(std::string_view text,
                                                                         platform::Engine& engine);

}  // namespace Tarvok::Content
