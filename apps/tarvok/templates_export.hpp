#pragma once
#include <string>

namespace tarvok_app {

/// `tarvok templates export`: writes the templates as JSON files into `outDir`.
int RunTemplatesExport(const std::string& assetsDir, const std::string& outDir);

}  // namespace tarvok_app
