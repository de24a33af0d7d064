#pragma once
// The enemies' figures of the level just played, for the headless report line:
//   "enemies_killed"  enemies that died under fire
//   "enemy_topples"   times an enemy knocked the player back (body and grid cells each count)
#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace Tarvok::Run {

class StatsFields;

void AddEnemyReport(platform::Engine& engine, StatsFields& stats, nlohmann::ordered_json& line);

}  // namespace Tarvok::Run
