/*
 * Fills an EditorLevel from its level file and lists what is wrong with a set of records. Opening
 * parses the text, then compares the number of records the reader kept with the number of entries
 * in the file, and refuses the file if they differ. The level's objects change only when opening
 * succeeds. Checking writes the records out as level text and parses that again, so unsaved
 * records in memory are judged by the same reader as a file.
 */
#include "editor/editor_level.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "content/track/level_end_check.hpp"
#include "editor/level_writer.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/json_text.hpp"

namespace Tarvok::Editor {

namespace fs = std::filesystem;
using Tools::LevelEditor::LevelFileProblem;

OpenResult OpenLevel(EditorLevel& level, bool create, platform::Engine& engine) {
    OpenResult out;
    std::error_code ec;
    const bool exists = fs::exists(level.path, ec);
    if (create) {
        if (exists) {
            out.errors.push_back(
                fmt::format("{}: already exists; open it without --new to edit it", level.path));
            return out;
        }
        level.objects.clear();
        out.ok = true;
        return out;
    }
    const std::optional<std::string> text = platform::readWholeFile(level.path);
    if (!text) {
        out.errors.push_back(fmt::format("{}: cannot be read{}", level.path,
                                         exists ? "" : " (no such file; --new makes one)"));
        return out;
    }
    Tools::LevelEditor::LevelFileResult read = Tools::LevelEditor::ParseLevel(*text, engine);
    // Objects the reader dropped would be missing from the next save.
    size_t inFile = 0;
    platform::JsonParseResult parsed = platform::parseJson(*text);
    if (parsed.ok && parsed.value.is_object())
        if (auto it = parsed.value.find("levelObjects"); it != parsed.value.end() && it->is_array())
            inFile = it->size();
    const std::vector<std::string> lines = read.describe(level.path);
    // A file with 5 entries of which the reader kept 4 is refused here; inFile stays 0 when the
    // text has no levelObjects array.
    if (!read.level || read.level->levelObjects.size() != inFile) {
        // Line i must describe problem i, since the message is tested in one list and the text
        // taken from the other. Once a level was parsed, ParametersJSON messages are left out of
        // the errors.
        for (size_t i = 0; i < lines.size(); ++i)
            if (!read.level || read.problems[i].message.rfind("ParametersJSON", 0) != 0)
                out.errors.push_back(lines[i]);
        if (out.errors.empty()) out.errors.push_back(level.path + ": cannot be edited");
        return out;
    }
    out.warnings = lines;
    level.objects = std::move(read.level->levelObjects);
    // The problems list tells each record's problems; the loader need not log them again.
    for (LevelObject& lo : level.objects)
        lo.fileIndex = 0;
    out.ok = true;
    return out;
}

std::vector<LevelFileProblem> CheckRecords(const std::vector<LevelObject>& objects,
                                           platform::Engine& engine) {
    const std::string text = WriteLevelFile(objects);
    Tools::LevelEditor::LevelFileResult read = Tools::LevelEditor::ParseLevel(text, engine);
    std::vector<LevelFileProblem> out = std::move(read.problems);
    for (LevelFileProblem& p : Content::LevelEndProblemsOfText(text, engine))
        out.push_back(std::move(p));
    return out;
}

}  // namespace Tarvok::Editor
