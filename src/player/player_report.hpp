#pragma once
// What the headless report tells about the player and its weapon.
#include <cstdint>

namespace platform {
class Scene;
}

namespace Tarvok::Runner {

struct PlayerReport {
    /// How far the player ran: world z gained since it started.
    float distance = 0.0f;
    /// Shots fired by all gun slots so far.
    int32_t shots = 0;
    float fire_rate_multiplier = 0.0f;
    float fire_range_multiplier = 0.0f;
    /// moldIndex of the current weapon tier; -1 without one.
    int32_t tier = -1;
    /// Gun slots in use.
    int32_t gun_slots = 0;
    /// Open grid cells over all gun slots.
    int32_t grid_cells = 0;
    /// False when the scene holds no player (every other field then keeps its default).
    bool found = false;
};

/// Reads the scene's (first) player.
PlayerReport FillPlayerReport(platform::Scene& scene);

}  // namespace Tarvok::Runner
