/*
 * Turns the wheel and refreshes both texts each frame until the player claims or declines. The
 * multiplier comes from the handle, and the amount shown is worked out from the game data's
 * balance. Claiming and declining share one guard, so the first choice wins; each saves the money,
 * tells the listeners and then loads the game scene, in that order.
 */
#include "meta/spin_wheel.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "meta/handle.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/node.hpp"
#include "platform/scene/object.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Tools::SpinWheel {

namespace {
constexpr int kGameScene = 1;
constexpr float kDegreesPerSecond = 180.0f;
}  // namespace

int32_t WheelBonus(int32_t earnings, float multiplier) {
    const float product = static_cast<float>(earnings) * multiplier;
    if (std::isnan(product)) return 0;
    const double t = std::trunc(static_cast<double>(product));
    // 25 at 1.5 gives 37.5 and pays 37. The limits are tested in double, which holds them exactly,
    // and before the cast, which is undefined for values out of range.
    if (t >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (t <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(t);
}

std::string ClaimCaption(float multiplier) {
    return fmt::format("Claim {}x", multiplier);
}

float SpinWheel::Multiplier() const {
    return handle ? handle->multiplier : 1.0f;
}

int32_t SpinWheel::Bonus() const {
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr) return 0;
    // What the claim pays: near the money's limit less than the product, or nothing.
    const int64_t paid = static_cast<int64_t>(data->MoneyWithBonus(Multiplier())) - data->Money();
    // The difference is taken in 64 bits so that it cannot wrap, then clamped to fit.
    return static_cast<int32_t>(std::clamp<int64_t>(paid, INT32_MIN, INT32_MAX));
}

void SpinWheel::update() {
    if (wheel) {
        platform::Node& n = wheel->node();
        // Multiplying on the right turns the disc about its own z axis; a 0.02 s frame adds 3.6
        // degrees.
        n.setLocalRotation(
            n.localRotation() *
            platform::fromEuler({0, 0, kDegreesPerSecond * engine().time().deltaTime}));
    }
    ShowTexts();
}

void SpinWheel::ShowTexts() {
    if (infoText) infoText->text = ClaimCaption(Multiplier());
    if (moneyText) moneyText->text = "+" + std::to_string(Bonus());
}

void SpinWheel::ButtonHandler() {
    Main::GameData* data = Main::CORE::DATA.get();
    // Without game data nothing is marked as decided, so a later press can still count.
    if (decided_ || data == nullptr) return;
    decided_ = true;
    // The texts freeze at what is paid.
    ShowTexts();
    setEnabled(false);
    // Built before the save, because Bonus() is measured against the current balance; money stays
    // 0 until the stored balance is read back below.
    WheelChoice choice{Multiplier(), data->totalMoneyFromLevel(), data->Income(), Bonus(), true, 0};
    data->SaveMoneyWithBonus(choice.multiplier);
    choice.money = Main::GameData::StoredMoney(engine().store());
    OnChoice.invoke(choice);
    engine().loadScene(kGameScene);
}

void SpinWheel::RefuseOffer() {
    Main::GameData* data = Main::CORE::DATA.get();
    if (decided_ || data == nullptr) return;
    decided_ = true;
    data->SaveMoney();
    // A declined choice still reports the multiplier under the pointer, with a bonus of 0.
    WheelChoice choice{Multiplier(), data->totalMoneyFromLevel(), data->Income(), 0, false,
                       data->Money()};
    OnChoice.invoke(choice);
    engine().loadScene(kGameScene);
}

void SpinWheel::visitFields(platform::FieldVisitor& v) {
    v.field("wheel", wheel);
    v.field("handle", handle);
    v.field("infoText", infoText);
    v.field("moneyText", moneyText);
    v.field("OnChoice", OnChoice);
}

}  // namespace Tarvok::Tools::SpinWheel
