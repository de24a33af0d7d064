/*
 * Lays the values of the settings file over a config that already holds its defaults, and returns
 * that config in every case.
 */
#include "content/game_config.hpp"

#include <filesystem>

#include "platform/io/whole_file.hpp"
#include "platform/json/record.hpp"
#include "platform/services/log.hpp"

namespace Tarvok::Content {

GameConfig LoadGameConfig(const std::string& assetsDir, platform::Log& log) {
    GameConfig config;
    const std::string path = (std::filesystem::path(assetsDir) / "game.json").string();
    const std::optional<std::string> text = platform::readWholeFile(path);
    // A missing file is only a warning, while one that fails to load is an error.
    if (!text) {
        log.warningf("{}: not found; using the built-in game settings", path);
        return config;
    }
    auto result = platform::loadRecord(config, *text);
    if (!result.ok) log.errorf("{}: {}; using the built-in game settings", path, result.message);
    return config;
}

}  // namespace Tarvok::Content
