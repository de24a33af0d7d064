#pragma once
#include <string>
#include <vector>

#include "content/game_options.hpp"

namespace tarvok_app {

/// `tarvok level check FILE...`: OK or each problem per file; 1 when any file has a problem.
int RunLevelCheck(const Tarvok::Content::GameOptions& options,
                  const std::vector<std::string>& files);

}  // namespace tarvok_app
