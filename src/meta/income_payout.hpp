#pragma once
// IncomePayout: the "Income" upgrade at work. When a won level's result panel opens, the money
// the level paid is multiplied by the stored "Income" value (1 before the first purchase) and
// saved, before the bonus wheel multiplies it again. It sits on the win panel.
#include <cstdint>

#include "platform/scene/component.hpp"

namespace platform {
class UIText;
}

namespace Tarvok::Tools::UpgradeSystem {

/// The balance after a level that started at `startMoney` and stands at `money`, with the
/// level's earnings scaled by `income` (to the nearest coin, saturated to 32 bits). Losses
/// and undefined or negative factors leave the balance as it is.
int32_t MoneyWithIncome(int32_t startMoney, int32_t money, float income);

class IncomePayout : public platform::ComponentOf<IncomePayout> {
public:
    /// Shows the level's earnings once paid ("+120").
    platform::Ref<platform::UIText> earningsText;

    /// Whether this level's earnings were scaled already (once per scene).
    bool paid() const { return paid_; }

    void onEnable() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    bool paid_ = false;
};

}  // namespace Tarvok::Tools::UpgradeSystem
