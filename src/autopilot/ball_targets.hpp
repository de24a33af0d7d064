#pragma once
// What the autopilot sees of cracked balls, loose cards and collectible grids: balls and cards
// on the track are prizes for the bullets; a collectible grid is a pickup to run through.
#include <vector>

#include "autopilot/lane_choice.hpp"

namespace platform {
class Scene;
}

namespace Tarvok::Autopilot {

/// Balls, cards on the track and grids to collect within reach of a player at `playerZ`.
void GatherBallTargets(const platform::Scene& scene, float playerZ,
                       const LaneChoiceSettings& settings, std::vector<TrackThing>& out);

}  // namespace Tarvok::Autopilot
