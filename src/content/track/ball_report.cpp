/*
 * Adds the track's ball and card counters and the weapon's evolve currency to a JSON record,
 * writing zeros when the scene has no stats or no evolver, so the keys are present either way.
 */
#include "content/track/ball_report.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "track/track_stats.hpp"
#include "weapon/evolver.hpp"

namespace Tarvok::Content {

void AddBallReport(platform::Engine& engine, nlohmann::ordered_json& line) {
    const Runner::TrackStats* stats = Runner::TrackStats::Find(engine.scene());
    line["balls_broken"] = stats ? stats->ballsBroken : 0;
    line["cards_dropped"] = stats ? stats->cardsDropped : 0;
    line["pieces_credited"] = stats ? stats->piecesCredited : 0;
    line["grids_collected"] = stats ? stats->gridsCollected : 0;
    const Runner::Evolver* ev = engine.scene().findObjectOfType<Runner::Evolver>();
    const float currency = ev ? ev->EvolveCurrency : 0.0f;
    // Rounds to three decimals: 1.23456 gives 1235 / 1000 = 1.235.
    line["evolve_currency"] = std::round(currency * 1000.0f) / 1000.0f;
}

}  // namespace Tarvok::Content
