#pragma once
// The track's figures of the level just played, for the headless report line:
//   "hits"             projectile hits taken by any track object
//   "capsules_broken"  finish capsules worn down to 0 hit points
//   "high_score"       the saved best distance past the finish
#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace Tarvok::Run {

class StatsFields;

void AddTrackReport(platform::Engine& engine, StatsFields& stats, nlohmann::ordered_json& line);

}  // namespace Tarvok::Run
