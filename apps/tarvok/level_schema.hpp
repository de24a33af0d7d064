#pragma once
#include "content/game_options.hpp"

namespace tarvok_app {

/// `tarvok level schema`: prints the schema of every level record (keys, types, enumerations,
/// defaults) and the templates of each kind, as JSON.
int RunLevelSchema(const Tarvok::Content::GameOptions& options);

}  // namespace tarvok_app
