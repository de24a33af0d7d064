#include "content/game_config.hpp"

#include <filesystem>

#include "platform/json/record.hpp"
#include "platform/services/log.hpp"

namespace Tarvok::Content {

GameConfig LoadGameConfig(const std::string& assetsDir, platform::Log& log) {
    GameConfig config;
    const std::string path = (std::filesystem::path(assetsDir) / "game.json").string();
    std::string text;
    if (!platform::json::readFile(path, text)) {
        log.warningf("{}: not found; using the built-in game settings", path);
        return config;
    }
    auto result = platform::json::loadRecord(config, text);
    if (!result.ok) log.errorf("{}: {}; using the built-in game settings", path, result.message);
    return config;
}

}  // namespace Tarvok::Content
