#pragma once
// What the levels folder holds, told at start-up when it holds no level the game can read:
// the folder looked in and what was found there, so that a wrong --assets or a broken install
// is named instead of played as endless empty levels.
#include <string>

namespace platform {
class Log;
}

namespace Tarvok::Content {

/// Empty when `<assetsDir>/levels` has a readable "Level 0.json"; otherwise one line naming
/// the folder and what it holds ("... does not exist", "... is empty", ...).
std::string DescribeMissingLevels(const std::string& assetsDir);

/// Logs DescribeMissingLevels as an error when it is not empty; true when levels are there.
bool CheckLevelFolder(const std::string& assetsDir, platform::Log& log);

}  // namespace Tarvok::Content
