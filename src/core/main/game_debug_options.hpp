#pragma once
namespace platform {
class Engine;
}

namespace Tarvok::Main {

/// The game's own options in the debug console: "Set Level", "Level Manager", "Settings".
/// They act on the settings store and the registry directly.
void RegisterGameDebugOptions(platform::Engine& engine);

}  // namespace Tarvok::Main
