/*
 * Builds the table that ties each track component type to its kind name and options, and hands out
 * one shared instance. Build runs behind TrackKinds, whose callers get a const reference, so a new
 * kind is added in Build and not at run time.
 */
#include "track/track_kinds.hpp"

#include "track/bouncing_barrier.hpp"
#include "track/card_gate_controller.hpp"
#include "track/collectible_grid.hpp"
#include "track/cracked_ball_controller.hpp"
#include "track/enemy_controller.hpp"
#include "track/finish.hpp"
#include "track/money.hpp"
#include "track/multiplier_gate.hpp"
#include "track/obstacle.hpp"
#include "track/speed_modifier.hpp"

namespace Tarvok::Runner {

namespace {

using Tools::LevelEditor::KindRegistry;
using Tools::LevelEditor::LevelKindOf;

// One line per kind: its component, its name, and the stats counters its objects raise.
KindRegistry Build() {
    KindRegistry r;
    // The reportFields are plain strings that match field names in TrackStats, so the compiler
    // will not notice a counter renamed there but not here.
    r.Add(LevelKindOf<MultiplierGate>("MultiplierGate", {.reportFields = {"gatesPassed"}}));
    r.Add(LevelKindOf<CrackedBallController>(
        "CrackedBallController",
        {.reportFields = {"ballsBroken", "cardsDropped", "piecesCredited"}}));
    r.Add(LevelKindOf<CollectibleGrid>("CollectibleGrid", {.reportFields = {"gridsCollected"}}));
    r.Add(LevelKindOf<CardGateController>("CardGateController",
                                          {.reportFields = {"cardGatesPassed"}}));
    r.Add(LevelKindOf<EnemyController>("EnemyController",
                                       {.reportFields = {"enemiesKilled", "enemyTopples"}}));
    r.Add(LevelKindOf<Obstacle>("Obstacle", {.reportFields = {"obstacleTopples"}}));
    r.Add(LevelKindOf<Money>("Money", {.reportFields = {"pickups"}}));
    r.Add(LevelKindOf<SpeedModifier>("SpeedModifier"));
    // The one kind here that sets canEndRun; the others leave it at its default.
    r.Add(LevelKindOf<Finish>("Finish", {.canEndRun = true, .reportFields = {"capsulesBroken"}}));
    r.Add(LevelKindOf<BouncingBarrier>("BouncingBarrier", {.reportFields = {"barrierHits"}}));
    return r;
}

}  // namespace

const KindRegistry& TrackKinds() {
    // Initialising a local static is thread-safe, so concurrent first calls still run Build once.
    static const KindRegistry kinds = Build();
    return kinds;
}

}  // namespace Tarvok::Runner
