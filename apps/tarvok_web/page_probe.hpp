#pragma once
// What the page's tests read of the running game (`Module.ccall("tarvok_probe", "string")`):
// the game state, the HUD's level and money texts, the level report's figures, the player's
// place on the track (x across, z along), and, at a
// placement stop, where on the page a finger finds the first parked card and the first empty
// grid cell (CSS pixels from the canvas's top left); the shown controls a finger presses in
// the tests ("controls": settings button, toggles with their state, the wheel's buttons) and
// the start screen's upgrades ("upgrades": name, levels bought, price), with their centres in
// CSS pixels; the engine's frames so far ("frames"), and
// what the program's own frames cost ("frame_ms": a played frame's work in the program, averaged,
// "draw_ms": the last picture's share of it, issuing the drawing; the browser draws it afterwards).
#include <string>

namespace platform {
class Engine;
class Window;
}  // namespace platform

namespace tarvok_web {

/// What the page's frames cost in the program, in milliseconds.
struct FrameCost {
    double frameMs = 0.0;
};

/// One JSON object; "{}" fields are left out when the scene lacks them.
std::string ProbePage(platform::Engine& engine, platform::Window& window, const FrameCost& cost);

}  // namespace tarvok_web
