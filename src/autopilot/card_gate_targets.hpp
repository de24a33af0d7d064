#pragma once
// What the autopilot sees of card gates: a gate to run through, worth what its card would add
// to the weapon. A kind the weapon does not carry yet is worth more than a fire-rate gate of
// middling value; a kind it already has is worth little more than its strength.
#include <vector>

#include "autopilot/lane_choice.hpp"
#include "cards/card_sm.hpp"

namespace platform {
class Scene;
}

namespace Tarvok::Autopilot {

/// The worth of taking a card of `kind` and `value`, given whether the weapon already carries
/// one of that kind (comparable with a fire-rate gate's value).
float CardGateWorth(Runner::CardSM::CardType kind, float value, bool weaponHasKind);

/// Card gates not yet passed within reach of a player at `playerZ`, as gates.
void GatherCardGates(const platform::Scene& scene, float playerZ,
                     const LaneChoiceSettings& settings, std::vector<TrackThing>& out);

}  // namespace Tarvok::Autopilot
