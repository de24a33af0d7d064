#pragma once
// The game's templates, read from `<assetsDir>/templates/`, with the data assets they name
// (the weapon tiers and evolve table, the "Items" lists) registered first.
//
// A problem in a template file is logged as an error naming the file and the key path, and
// the rest loads: the bad value keeps its default, a bad reference stays empty, an unknown
// component is left out, a file that cannot be parsed gives no templates (whatever looks
// for one of them then finds none, as for a level naming an unknown template).
#include <string>

#include "content/template_files.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Content {

/// Loads them into the engine's library. Returns the files read and the problems (also
/// logged).
/// `templatesFolder` replaces `<assetsDir>/templates` when given.
TemplateFilesRead LoadGameTemplates(platform::Engine& engine, const std::string& assetsDir,
                                    const std::string& templatesFolder = {});

}  // namespace Tarvok::Content
