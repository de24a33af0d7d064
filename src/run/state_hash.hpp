#pragma once
// The fingerprint a replay compares: the scene (every object's placement), the game state,
// the money and the weapon.
#include <cstdint>

namespace platform {
class Engine;
}

namespace Tarvok::Run {

uint64_t HashGameState(platform::Engine& engine);

}  // namespace Tarvok::Run
