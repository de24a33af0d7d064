#pragma once
// The headless report of the kit scene: where the character is and how it moves, the
// joystick, the crowd.
#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace Tarvok::Run {

/// Adds the kit's fields to `line` (nothing when the scene has no movement controller).
void AddKitReport(platform::Engine& engine, nlohmann::ordered_json& line);

}  // namespace Tarvok::Run
