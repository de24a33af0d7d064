#include "templates_export.hpp"

#include <cstdio>

#include "content/code_templates.hpp"
#include "content/template_files.hpp"
#include "platform/engine/engine.hpp"

namespace tarvok_app {

int RunTemplatesExport(const std::string& assetsDir, const std::string& outDir) {
    platform::EngineConfig config;
    platform::Engine engine(config);
    engine.log().setEcho(false);
    const auto files = Tarvok::Content::BuildTemplatesInCode(engine, assetsDir);
    const auto problems = Tarvok::Content::WriteTemplateFiles(engine, files, outDir);
    for (const std::string& p : problems)
        std::fprintf(stderr, "error: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    for (const auto& f : files)
        std::printf("%s/%s: %zu templates\n", outDir.c_str(), f.file.c_str(), f.templates.size());
    return 0;
}

}  // namespace tarvok_app
