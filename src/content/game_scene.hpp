#pragma once
// The game scene (build index 1): registry components, the level manager and loader with the
// level parent, the HUD, the cameras, the environment with the track spline, the player.
#include "content/game_config.hpp"
#include "content/game_options.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Content {

inline constexpr int kGameSceneIndex = 1;

/// Builds the game scene's objects into the (empty) live scene.
void BuildGameScene(platform::Engine& engine, const GameConfig& config, const GameOptions& options);

}  // namespace Tarvok::Content
