#include "autopilot/ball_targets.hpp"

#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "track/collectible_grid.hpp"
#include "track/cracked_ball_controller.hpp"

namespace Tarvok::Autopilot {

namespace {
// A ball's pieces raise the weapon's tier: worth more than a card's stars, less than a good
// gate.
constexpr float kBallWeight = 8.0f;
constexpr float kCardWeight = 2.0f;
constexpr float kBallHalfWidth = 0.9f;
constexpr float kCardHalfWidth = 0.6f;
constexpr float kGridHalfWidth = 0.7f;
// A new grid cell is worth a fire-rate gate of some value.
constexpr float kGridWorth = 24.0f;
}  // namespace

void GatherBallTargets(const platform::Scene& scene, float playerZ,
                       const LaneChoiceSettings& settings, std::vector<TrackThing>& out) {
    scene.forEachObjectOfType<Runner::CrackedBallController>([&](Runner::CrackedBallController* b) {
        if (b->broken()) return;
        const platform::Vec3 p = b->node().position();
        if (!InReach(p.z, playerZ, settings)) return;
        out.push_back({TrackThing::Kind::Prize, p.x, kBallHalfWidth, p.z, kBallWeight});
    });
    scene.forEachObjectOfType<Runner::CardSM>([&](Runner::CardSM* c) {
        // Only cards lying on the track; once on their way to the side they are out of reach.
        auto* ground = dynamic_cast<const Runner::OnGroud*>(c->currentStateObject().get());
        if (ground == nullptr || ground->moving()) return;
        const platform::Vec3 p = c->node().position();
        if (!InReach(p.z, playerZ, settings)) return;
        out.push_back({TrackThing::Kind::Prize, p.x, kCardHalfWidth, p.z, kCardWeight});
    });
    scene.forEachObjectOfType<Runner::CollectibleGrid>([&](Runner::CollectibleGrid* g) {
        if (g->collected()) return;
        const platform::Vec3 p = g->node().position();
        if (!InReach(p.z, playerZ, settings)) return;
        out.push_back({TrackThing::Kind::Money, p.x, kGridHalfWidth, p.z, kGridWorth});
    });
}

}  // namespace Tarvok::Autopilot
