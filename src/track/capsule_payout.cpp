#include "track/capsule_payout.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "platform/scene/object.hpp"
#include "track/finish_capsule.hpp"

namespace Tarvok::Runner {

int32_t CapsuleWorth(int32_t coins, int32_t row, int32_t level) {
    const int64_t c = std::max(coins, 0), r = std::max(row, 0), l = std::max(level, 0);
    // Each factor fits 31 bits, so the product of the first two does not overflow; the third
    // is checked before it is applied.
    const int64_t perLevel = c * (r + 1);
    if (perLevel != 0 && (l + 1) > INT32_MAX / perLevel) return INT32_MAX;
    return static_cast<int32_t>(std::min<int64_t>(perLevel * (l + 1), INT32_MAX));
}

int32_t CapsulePayout::Value() const {
    const auto* capsule = getComponentInParent<FinishCapsule>(true);
    if (capsule == nullptr || Main::CORE::DATA.get() == nullptr) return 0;
    const Main::LevelManager* lm = Main::CORE::LEVELMANAGER.get();
    return CapsuleWorth(Coins, capsule->Row, lm ? lm->currentLevel : 0);
}

void CapsulePayout::onEnable() {
    Main::GameData* data = Main::CORE::DATA.get();
    if (paid_ || data == nullptr) return;
    const Main::GameStates state = data->GameState();
    // After the run has ended a late bullet may still break one; the level's earnings are
    // settled by then.
    if (state != Main::GameStates::OnGame && state != Main::GameStates::Tutorial) return;
    const int32_t value = Value();
    if (value <= 0) return;
    paid_ = true;
    data->SetMoney(Main::SaturatingAdd(data->Money(), value));
    data->SaveMoney();
    if (auto* f = OnPayMMF.get())
        f->playText("+" + std::to_string(value), platform::Color{1.0f, 0.86f, 0.3f, 1});
}

void CapsulePayout::visitFields(platform::FieldVisitor& v) {
    v.field("Coins", Coins);
    v.field("OnPayMMF", OnPayMMF);
}

}  // namespace Tarvok::Runner
