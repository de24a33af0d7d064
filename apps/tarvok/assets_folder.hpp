#pragma once
// Where the game's assets are when no --assets is given: beside the executable (an installed
// game, or a build tree, which links its assets there), else in the working folder.
#include <string>
#include <vector>

namespace tarvok_app {

struct AssetsChoice {
    /// The folder to use: the first candidate that exists, else the last one tried.
    std::string folder;
    bool found = false;
    /// Every folder looked at, in order.
    std::vector<std::string> tried;
};

/// `executable` is the running program's path (empty when unknown).
AssetsChoice FindAssetsFolder(const std::string& executable, const std::string& workingFolder);

/// The running program's path, or empty.
std::string ExecutablePath();

}  // namespace tarvok_app
