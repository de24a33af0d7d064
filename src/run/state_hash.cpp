/*
 * Folds the scene, the game data, the player report and the Evolver's currency, in that order,
 * into one 64-bit value. Game data or an Evolver that is absent adds nothing, not even a zero.
 */
#include "run/state_hash.hpp"

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_hash.hpp"
#include "player/player_report.hpp"
#include "weapon/evolver.hpp"

namespace Tarvok::Run {

uint64_t HashGameState(platform::Engine& engine) {
    platform::StateHash h;
    platform::hashScene(engine.scene(), h);
    if (Main::GameData* data = Main::CORE::DATA.get()) {
        h.u64(static_cast<uint64_t>(data->GameState()));
        h.u64(static_cast<uint64_t>(static_cast<int64_t>(data->Money())));
    }
    const Runner::PlayerReport p = Runner::FillPlayerReport(engine.scene());
    for (float v : {p.distance, p.fire_rate_multiplier, p.fire_range_multiplier})
        h.f32(v);
    // Going through int64_t keeps the sign: -1 enters the hash as sixty-four one bits.
    for (int32_t v : {p.shots, p.tier, p.gun_slots, p.grid_cells})
        h.u64(static_cast<uint64_t>(static_cast<int64_t>(v)));
    if (auto* ev = engine.scene().findObjectOfType<Runner::Evolver>()) h.f32(ev->EvolveCurrency);
    return h.value;
}

}  // namespace Tarvok::Run
