/*
 * Writes the level's ball, card and evolution figures into the report line. Event counts come from
 * the gathered stats, while the currency and the cards on the grid are read from the live scene,
 * so it has to run before that scene is replaced.
 */
#include "run/ball_report.hpp"

#include <cmath>

#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "core/main/game_data.hpp"
#include "core/main/store_keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "run/stats_fields.hpp"
#include "weapon/evolver.hpp"

namespace Tarvok::Run {

void AddBallReport(platform::Engine& engine, StatsFields& stats, nlohmann::ordered_json& line) {
    stats.Write(line, "ballsBroken");
    stats.Write(line, "cardsDropped");
    stats.Write(line, "piecesCredited");
    stats.Write(line, "gridsCollected");
    const Runner::Evolver* ev = engine.scene().findObjectOfType<Runner::Evolver>();
    const float currency = ev ? ev->EvolveCurrency : 0.0f;
    // Kept to three decimals: 0.12345 becomes 123.45, then 123, then 0.123. Without an Evolver the
    // figure is 0.
    line["evolve_currency"] = std::round(currency * 1000.0f) / 1000.0f;
    // The currency a level starts from: the bought bullet upgrade's value.
    const float start =
        Main::GameData::StoredUpgradeValue(engine.store(), Main::StoreKeys::kBullet, 0.0f);
    line["evolve_start"] = std::round(start * 1000.0f) / 1000.0f;
    stats.Write(line, "cardGatesPassed");
    // Cards resting on the weapon's grid cells, by kind (every kind listed).
    nlohmann::ordered_json onGrid = nlohmann::ordered_json::object();
    // Starting each kind at 0 fixes the key order and gives the count below a number to read back
    // and raise.
    for (int k = 0; k < Runner::CardSM::kCardTypeCount; ++k)
        onGrid[Runner::CardSM::TypeName(static_cast<Runner::CardSM::CardType>(k))] = 0;
    // Only cards whose current state is OnGrid count, so a card under the player in another state
    // is left out. With no player, the zeros stand.
    if (auto* player = engine.scene().findObjectOfType<Runner::PlayerSM>())
        for (Runner::CardSM* c : player->object().getComponentsInChildren<Runner::CardSM>())
            if (dynamic_cast<const Runner::OnGrid*>(c->currentStateObject().get()) != nullptr)
                onGrid[Runner::CardSM::TypeName(c->cardType)] =
                    onGrid[Runner::CardSM::TypeName(c->cardType)].get<int>() + 1;
    line["cards_on_grid"] = std::move(onGrid);
}

}  // namespace Tarvok::Run
