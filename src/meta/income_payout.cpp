/*
 * Scales a won level's earnings by the income factor when the component is enabled, then shows
 * them. The balance the level started from is worked back from the current balance and the level's
 * total.
 */
#include "meta/income_payout.hpp"

#include <climits>
#include <cmath>
#include <string>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Tools::UpgradeSystem {

int32_t MoneyWithIncome(int32_t startMoney, int32_t money, float income) {
    const int64_t earned = static_cast<int64_t>(money) - startMoney;
    // The negated test also turns away NaN; a factor of 0 passes and gives startMoney.
    if (earned <= 0 || !(income >= 0.0f) || !std::isfinite(income)) return money;
    // To the nearest coin, in double: 1.3 is 1.29999995 as a float, and a truncated float
    // product lost a coin on one earning in forty.
    const double scaled = std::round(static_cast<double>(earned) * static_cast<double>(income));
    // From 100 to 150 at 1.3, the 50 earned become 65 and the total 165. It cannot fall below
    // startMoney, so only the upper bound is checked.
    const double total = static_cast<double>(startMoney) + scaled;
    if (total >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(total);
}

void IncomePayout::onEnable() {
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr || data->GameState() != Main::GameStates::Win) return;
    // Enabling again must not scale earnings that are already scaled.
    if (!paid_) {
        paid_ = true;
        const int32_t start = data->Money() - data->totalMoneyFromLevel();
        data->SetMoney(MoneyWithIncome(start, data->Money(), data->Income()));
        data->SaveMoney();
    }
    if (earningsText) earningsText->text = "+" + std::to_string(data->totalMoneyFromLevel());
}

void IncomePayout::visitFields(platform::FieldVisitor& v) {
    v.field("earningsText", earningsText);
}

}  // namespace Tarvok::Tools::UpgradeSystem
