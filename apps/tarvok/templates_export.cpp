/*
 * Loads the templates of an assets folder into a bare engine, with no game around it, and writes
 * the files it read into another folder, returning 1 if either stage reports a problem.
 */
#include "templates_export.hpp"

#include <cstdio>

#include "content/game_templates.hpp"
#include "content/template_files.hpp"
#include "core/main/core.hpp"
#include "platform/engine/engine.hpp"

namespace tarvok_app {

int RunTemplatesExport(const std::string& assetsDir, const std::string& outDir) {
    platform::EngineConfig config;
    // The log is not echoed; loading problems are printed from the returned list instead.
    config.echoLog = false;
    platform::Engine engine(config);
    const Tarvok::Content::TemplateFilesRead read =
        Tarvok::Content::LoadGameTemplates(engine, assetsDir);
    // What does not load would be lost by writing it out again.
    for (const std::string& p : read.problems)
        std::fprintf(stderr, "error: %s\n", p.c_str());
    if (!read.problems.empty()) return 1;
    const auto problems = Tarvok::Content::WriteTemplateFiles(engine, read.files, outDir);
    for (const std::string& p : problems)
        std::fprintf(stderr, "error: %s\n", p.c_str());
    Tarvok::Main::CORE::Clear();
    if (!problems.empty()) return 1;
    // Reached only when every file was written, so these lines list complete output.
    for (const auto& f : read.files)
        std::printf("%s/%s: %zu templates\n", outDir.c_str(), f.file.c_str(), f.templates.size());
    return 0;
}

}  // namespace tarvok_app
