/*
 * Pays the player when a trigger contact begins. The contact is checked for a body and for a grid
 * cell, and each match runs the whole payout, which reads the price from the shared game data and
 * the current level.
 */
#include "track/money.hpp"

#include <algorithm>
#include <climits>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "track/track_stats.hpp"
#include "weapon/grid_controller.hpp"

namespace Tarvok::Runner {

int32_t Money::Value() const {
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr) return 0;
    Main::LevelManager* lm = Main::CORE::LEVELMANAGER.get();
    int64_t level = lm ? lm->currentLevel : 0;
    // Worked out in 64 bits so that a large product is clamped below instead of wrapping. With 5
    // per bill at currentLevel 3 the pickup pays 5 x 4 = 20.
    int64_t v = static_cast<int64_t>(data->MoneyPerBill) * (level + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void Money::OnPlayerHit(const platform::Object& other) {
    if (other.getComponent<PlayerSM>() != nullptr) PickUp();
    if (other.getComponent<GridController>() != nullptr) PickUp();
}

// Without game data nothing happens at all, not even the feedback. The new sum is set before
// SaveMoney, so the save includes this pickup.
void Money::PickUp() {
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr) return;
    data->SetMoney(Main::SaturatingAdd(data->Money(), Value()));
    if (auto* f = OnPlayerPickUpMMF.get())
        f->playText("+" + std::to_string(Value()), platform::Color{1.0f, 0.86f, 0.3f, 1});
    data->SaveMoney();
    ++TrackStats::Of(scene()).pickups;
    if (platform::Object* tpl = moneyParticle.get()) {
        platform::Object& fx =
            scene().instantiate(*tpl, node().position(), platform::fromEuler({-90.0f, 0.0f, 0.0f}));
        // The effect is an object of its own, so it needs its own removal.
        scene().destroy(fx, 5.0f);
    }
}

void Money::onTriggerEnter(platform::Collider& other) {
    OnPlayerHit(other.object());
}

void Money::visitFields(platform::FieldVisitor& v) {
    v.field("OnPlayerPickUpMMF", OnPlayerPickUpMMF);
    v.field("moneyParticle", moneyParticle);
}

}  // namespace Tarvok::Runner
