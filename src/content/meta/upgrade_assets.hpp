#pragma once
// The upgrade data assets: assets/upgrades/<name>.json, one UpgradeData record each, known to
// the game as "Upgrades/<name>". The start screen sells them in the order of UpgradeNames().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta/upgrade_data.hpp"

namespace platform {
class Engine;
class Log;
}  // namespace platform

namespace Tarvok::Content {

/// The upgrades of the start screen, left to right.
const std::vector<std::string>& UpgradeNames();

/// An upgrade from the text of its file; `file` names it in messages. Null when refused (bad
/// JSON, a wrong type, no levels); a negative price is reported and taken as 0.
std::shared_ptr<Tools::UpgradeSystem::UpgradeData> ParseUpgradeData(std::string_view text,
                                                                    std::string_view file,
                                                                    platform::Log& log);

/// Registers the loader of the folder "Upgrades" for `assetsDir`/upgrades.
void RegisterUpgradeAssets(platform::Engine& engine, const std::string& assetsDir);

/// The upgrades' debug options, for the upgrades of UpgradeNames() that load.
void RegisterUpgradeDebugOptions(platform::Engine& engine);

}  // namespace Tarvok::Content
