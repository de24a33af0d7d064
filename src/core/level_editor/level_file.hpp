#pragma once
// Reading and writing level files (JSON). A file holds
//   { "levelObjects": [ { "Object": "<template name>", "ActiveSelf": true,
//       "ParametersJSON": "<JSON text>", "RootTransfrom": {...}, "ChildTransfrom": {...} } ] }
// with TransformInfo as { "LocalPosition": {x,y,z}, "LocalRotation": {x,y,z,w},
// "LocalScale": {x,y,z} }. ParametersJSON may also be written as a JSON object, which is
// taken as its text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_editor/level_object.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Tools::LevelEditor {

struct LevelFileProblem {
    int objectIndex = -1;  // -1: the file as a whole
    std::string message;
};

struct LevelFileResult {
    std::shared_ptr<LevelData> level;  // null only when the file as a whole is unusable
    std::vector<LevelFileProblem> problems;
    bool ok() const { return level && problems.empty(); }
    /// One line per problem: "<file>: object <i>: <message>".
    std::vector<std::string> describe(std::string_view fileName) const;
};

/// Parses level JSON. Objects with problems are reported; the rest are kept, so a level with
/// one bad object still loads without it. Templates are resolved by name in the engine's
/// template library, and each object's parameters are tried on a stored copy of its kind.
LevelFileResult ParseLevel(std::string_view text, platform::Engine& engine);
LevelFileResult LoadLevelFile(const std::string& path, platform::Engine& engine);

/// Writes a level as pretty JSON (four-space indentation).
std::string SaveLevel(const LevelData& level);

}  // namespace Tarvok::Tools::LevelEditor
