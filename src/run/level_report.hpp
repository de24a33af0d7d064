#pragma once
// Glue between the headless runner and the game scene.
#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace Tarvok::Run {

/// Starts the level as a user does: a tap on the HUD's start control.
void PressStart(platform::Engine& engine);
/// Adds the game's own figures of the level just played to a report line.
void AddLevelReport(platform::Engine& engine, nlohmann::ordered_json& line);

}  // namespace Tarvok::Run
