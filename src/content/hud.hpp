#pragma once
// The HUD: the canvas and its widgets, wired to the level manager and the game data.
namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace Tarvok::Main {
class LevelManager;
class GameData;
}  // namespace Tarvok::Main

namespace Tarvok::Content {

/// Builds the HUD under a new canvas object and returns the canvas.
platform::Object& BuildHud(platform::Engine& engine, Main::LevelManager& levelManager,
                           Main::GameData& gameData);

}  // namespace Tarvok::Content
