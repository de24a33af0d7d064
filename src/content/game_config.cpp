/*
 * Starts from the default settings and lays the values of game.json over them. A missing file is
 * only a warning, while a file that fails to load is an error.
 */
#include "content/game_config.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json/record.hpp"
#include "platform/services/log.hpp"

namespace Tarvok::Content {

GameConfig LoadGameConfig(const std::string& assetsDir, platform::Log& log) {
    GameConfig config;
    const std::string path = (std::filesystem::path(assetsDir) / "game.json").string();
    // Binary mode passes the bytes to the parser without line-ending conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.warningf("{}: not found; using the built-in game settings", path);
        return config;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto result = platform::loadRecord(config, text.str());
    if (!result.ok) log.errorf("{}: {}; using the built-in game settings", path, result.message);
    return config;
}

}  // namespace Tarvok::Content
