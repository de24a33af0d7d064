#pragma once
// What the page's tests read of the running game (`Module.ccall("tarvok_probe", "string")`):
// the game state, the HUD's level and money texts, the level report's figures, the player's
// place on the track (x across, z along), and, at a
// placement stop, where on the page a finger finds the first parked card and the first empty
// grid cell (CSS pixels from the canvas's top left).
#include <string>

namespace platform {
class Engine;
class Window;
}  // namespace platform

namespace tarvok_web {

/// One JSON object; "{}" fields are left out when the scene lacks them.
std::string ProbePage(platform::Engine& engine, platform::Window& window);

}  // namespace tarvok_web
