#pragma once
#include <string>

namespace tarvok_app {

/// `tarvok templates export`: reads the template files of `assetsDir` and writes them again
/// into `outDir` in the one form the writer gives (the same bytes for files it wrote). Refuses
/// when a file has a problem, which writing would lose.
int RunTemplatesExport(const std::string& assetsDir, const std::string& outDir);

}  // namespace tarvok_app
