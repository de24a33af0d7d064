#pragma once
// One running game: the engine with the game's services, content and scenes installed.
#include <memory>

#include "content/game_config.hpp"
#include "content/game_options.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Content {

class Game {
public:
    explicit Game(const GameOptions& options);
    Game(const Game&) = delete;
    ~Game();

    platform::Engine& engine() { return *engine_; }
    const GameOptions& options() const { return options_; }
    const GameConfig& config() const { return config_; }

    /// Loads the game scene (build index 1) at once.
    void loadGameScene();
    /// Loads the scene of `buildIndex` at once (the game's, or the movement kit's).
    void loadScene(int buildIndex);
    /// Reads the templates and the data assets (levels, weapon tiers, item lists, ...) from
    /// disk again and loads the active scene afresh: the level restarts as the files now say.
    /// Problems in the files are logged as at start.
    void reloadFromDisk();

private:
    GameOptions options_;
    GameConfig config_;
    std::unique_ptr<platform::Engine> engine_;
};

/// Registers the levels folder of `assetsDir` as the data assets "Levels/Level N".
void RegisterLevelAssets(platform::Engine& engine, const std::string& assetsDir);

}  // namespace Tarvok::Content
