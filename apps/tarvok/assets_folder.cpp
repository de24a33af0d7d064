/*
 * Picks the assets folder by testing candidate directories in order, and keeps the path of each
 * one it tests so that a caller can say where it looked.
 */
#include "assets_folder.hpp"

#include <filesystem>
#include <system_error>

namespace tarvok_app {

namespace fs = std::filesystem;

AssetsChoice FindAssetsFolder(const std::string& executable, const std::string& workingFolder) {
    AssetsChoice choice;
    std::vector<fs::path> candidates;
    if (!executable.empty()) candidates.push_back(fs::path(executable).parent_path() / "assets");
    const fs::path here = fs::path(workingFolder) / "assets";
    if (candidates.empty() || candidates.front() != here) candidates.push_back(here);
    for (const fs::path& c : candidates) {
        choice.tried.push_back(c.string());
        std::error_code ec;
        if (fs::is_directory(c, ec)) {
            choice.folder = c.string();
            choice.found = true;
            return choice;
        }
    }
    // At least one candidate has been tested by now, since the working folder's is left out only
    // when it equals the first, so back() is valid.
    choice.folder = choice.tried.back();
    return choice;
}

std::string ExecutablePath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace tarvok_app
