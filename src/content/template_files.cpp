/*
 * Moves templates between a folder of JSON files and the engine's library. Reading lists and sorts
 * the files, hands each parsed document to one reader, builds once, then records which templates
 * came from which file. That grouping is what writing takes to put the templates back into files
 * of the same names. Failures are gathered as text, and one bad file does not stop the others.
 */
#include "content/template_files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/template_components.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/json_pretty.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/scene/template_reader.hpp"
#include "platform/scene/template_writer.hpp"

namespace Tarvok::Content {

namespace fs = std::filesystem;

TemplateFilesRead ReadTemplateFiles(platform::Engine& engine, const std::string& folder) {
    TemplateFilesRead out;
    std::vector<fs::path> paths;
    std::error_code ec;
    // The error code keeps a listing failure from throwing: for a missing folder the loop never
    // runs, and the one problem below is reported.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && !it->is_directory(ec)) paths.push_back(it->path());
    if (ec) out.problems.push_back(fmt::format("{}: cannot be listed ({})", folder, ec.message()));
    // Directory iteration has no specified order, so sorting makes the load order the same on
    // every machine.
    std::sort(paths.begin(), paths.end());

    const platform::ComponentTypes types = TemplateComponentTypes();
    platform::TemplateReader reader(engine, types);
    std::vector<std::string> read;
    for (const fs::path& path : paths) {
        const std::optional<std::string> text = platform::readWholeFile(path);
        if (!text) {
            out.problems.push_back(fmt::format("{}: cannot be read", path.string()));
            continue;
        }
        platform::JsonParseResult parsed = platform::parseJson(*text);
        if (!parsed.ok) {
            out.problems.push_back(fmt::format("{}: {}", path.string(), parsed.message));
            continue;
        }
        reader.add(path.string(), std::move(parsed.value));
        read.push_back(path.string());
    }
    // Building comes after the last file is added and before any names or problems are asked for.
    reader.build();
    // The reader knows a file by the full path given to add, while the result keeps the bare name:
    // "assets/templates/track.json" is stored as "track.json", ready to be joined to a folder when
    // written.
    for (const std::string& file : read)
        out.files.push_back({fs::path(file).filename().string(), reader.namesIn(file)});
    out.problems.insert(out.problems.end(), reader.problems().begin(), reader.problems().end());
    return out;
}

// Text comes back even when problems were added, with missing templates left out, so a caller must
// look at the problems before using it.
std::string TemplateFileText(platform::Engine& engine, const TemplateFile& file,
                             std::vector<std::string>& problems) {
    const platform::ComponentTypes types = TemplateComponentTypes();
    const platform::TemplateWriter writer(engine, types);
    platform::Json list = platform::Json::array();
    for (const std::string& name : file.templates) {
        platform::Object* root = engine.templates().find(name);
        if (root == nullptr) {
            problems.push_back(fmt::format("{}: no template \"{}\"", file.file, name));
            continue;
        }
        std::vector<std::string> found;
        list.push_back(writer.write(*root, found));
        for (const std::string& p : found)
            problems.push_back(fmt::format("{}: {}: {}", file.file, name, p));
    }
    platform::Json doc;
    doc["templates"] = std::move(list);
    return platform::dumpJsonPretty(doc);
}

std::vector<std::string> WriteTemplateFiles(platform::Engine& engine,
                                            const std::vector<TemplateFile>& files,
                                            const std::string& folder) {
    std::vector<std::string> problems;
    std::error_code ec;
    // A failure here is not reported by itself; opening a file in the folder then fails, and that
    // is reported for each file.
    fs::create_directories(folder, ec);
    for (const TemplateFile& file : files) {
        std::vector<std::string> found;
        const std::string text = TemplateFileText(engine, file, found);
        // Checked before the file is opened, because opening truncates: a file with a problem
        // keeps its old content on disk.
        if (!found.empty()) {
            problems.insert(problems.end(), found.begin(), found.end());
            continue;
        }
        const fs::path path = fs::path(folder) / file.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so the test below also catches a write that fails only at
        // the end.
        out.close();
        if (!out) problems.push_back(fmt::format("{}: cannot be written", path.string()));
    }
    return problems;
}

}  // namespace Tarvok::Content
