#pragma once
// The template files of assets/templates/: every "*.json" there, read in name order into the
// engine's template library, and written back out.
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace Tarvok::Content {

/// One template file: its name in the folder ("track.json") and its templates, in order.
struct TemplateFile {
    std::string file;
    std::vector<std::string> templates;
};

struct TemplateFilesRead {
    std::vector<TemplateFile> files;
    /// Each problem as "<file path>: <template>: <key path>: <what>".
    std::vector<std::string> problems;
};

/// Reads every template file of `folder` into the engine's library. A file that cannot be
/// read or parsed gives one problem and no templates; the others load as usual.
TemplateFilesRead ReadTemplateFiles(platform::Engine& engine, const std::string& folder);

/// Writes the engine's templates, as `files` groups them, into `folder` (made if missing).
/// Returns the problems (a template missing, a component type not registered, a reference
/// that no template holds, a file that cannot be written); nothing is written for a file
/// with a problem.
std::vector<std::string> WriteTemplateFiles(platform::Engine& engine,
                                            const std::vector<TemplateFile>& files,
                                            const std::string& folder);

/// The text of one file of templates.
std::string TemplateFileText(platform::Engine& engine, const TemplateFile& file,
                             std::vector<std::string>& problems);

}  // namespace Tarvok::Content
