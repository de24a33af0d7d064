#pragma once
// The templates as the code builds them, grouped into the files they are written to.
#include <string>
#include <vector>

#include "content/template_files.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Content {

/// Builds every template in code (with the weapon and item assets they use, from
/// `assetsDir`) and says which file each belongs in.
std::vector<TemplateFile> BuildTemplatesInCode(platform::Engine& engine,
                                               const std::string& assetsDir);

}  // namespace Tarvok::Content
