#pragma once
// The figures of cracked balls, cards and the evolution of the level just played, for the
// headless report line:
//   "balls_broken"     cracked balls broken
//   "cards_dropped"    cards that broken balls dropped onto the track
//   "pieces_credited"  pieces that reached the evolution bar and credited currency
//   "grids_collected"  collectible grids handed to the player
//   "evolve_currency"  the Evolver's currency at the end of the level
//   "evolve_start"     the currency the level started from (the bought bullet upgrade)
#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace Tarvok::Run {

class StatsFields;

void AddBallReport(platform::Engine& engine, StatsFields& stats, nlohmann::ordered_json& line);

}  // namespace Tarvok::Run
