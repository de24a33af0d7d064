/*
 * Turns the card gates ahead into Gate things for the lane choice, priced by the card each one
 * gives. One pass over the cards under the player records which kinds are carried, and a second
 * prices each gate against that record. Results are appended to the caller's list, and nothing is
 * kept between calls.
 */
#include "autopilot/card_gate_targets.hpp"

#include <cmath>

#include "cards/card_states.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "track/card_gate_controller.hpp"

namespace Tarvok::Autopilot {

namespace {
constexpr float kNewKindWorth = 24.0f;
constexpr float kKnownKindWorth = 6.0f;
constexpr float kWorthPerPoint = 4.0f;
constexpr float kGateHalfWidth = 1.3f;
}  // namespace

// A Range card of value 30 makes 3 points: 24 + 4 * 3 = 36 for a new kind, 6 + 12 = 18 for a
// carried one.
float CardGateWorth(Runner::CardSM::CardType kind, float value, bool weaponHasKind) {
    // A range card's value is fiftieths of a second of flight: ten of them make one point.
    const float points = kind == Runner::CardSM::CardType::Range ? value / 10.0f : value;
    // NaN, infinite or negative points count as zero, leaving just the flat worth of the kind.
    const float strength = std::isfinite(points) && points > 0.0f ? points : 0.0f;
    return (weaponHasKind ? kKnownKindWorth : kNewKindWorth) + kWorthPerPoint * strength;
}

void GatherCardGates(const platform::Scene& scene, float playerZ,
                     const LaneChoiceSettings& settings, std::vector<TrackThing>& out) {
    // With no player found all flags stay false, so every gate is priced as a new kind.
    bool has[Runner::CardSM::kCardTypeCount] = {};
    if (auto* player = scene.findObjectOfType<Runner::PlayerSM>())
        scene.forEachObjectOfTypeUnder<Runner::CardSM>(player->object(), [&](Runner::CardSM* c) {
            const auto k = static_cast<int>(c->cardType);
            if (k >= 0 && k < Runner::CardSM::kCardTypeCount) has[k] = true;
        });
    scene.forEachObjectOfType<Runner::CardGateController>([&](Runner::CardGateController* g) {
        if (g->passed()) return;
        const platform::Vec3 p = g->node().position();
        if (!InReach(p.z, playerZ, settings)) return;
        float half = kGateHalfWidth;
        if (auto* box = g->getComponent<platform::BoxCollider>())
            half = std::abs(box->size().x * box->node().lossyScale().x) * 0.5f;
        const auto kind = g->Data.cardType;
        const auto k = static_cast<int>(kind);
        // The range check guards the array index; a kind outside it counts as new.
        const bool known = k >= 0 && k < Runner::CardSM::kCardTypeCount && has[k];
        // The player gets the card with what the shots have raised it to.
        const float value = g->card ? g->card->value : g->Data.cardValue;
        out.push_back({TrackThing::Kind::Gate, p.x, half, p.z, CardGateWorth(kind, value, known)});
    });
}

}  // namespace Tarvok::Autopilot
