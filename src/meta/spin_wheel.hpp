#pragma once
// SpinWheel: the bonus wheel of the win panel. The disc turns half a turn a second under the
// fixed pointer; the claim button stops it and pays the level's earnings times the multiplier
// under the pointer on top of the balance, the decline button keeps the balance as it is.
// Either way the money is saved and the next level is loaded.
#include <cstdint>

#include "platform/scene/component.hpp"
#include "platform/scene/events.hpp"

namespace platform {
class RectNode;
class UIText;
}  // namespace platform

namespace Tarvok::Tools::SpinWheel {

class Handle;

/// What the player chose at the wheel.
struct WheelChoice {
    float multiplier = 1.0f;
    /// The level's earnings the wheel multiplied (after the income factor).
    int32_t earnings = 0;
    /// The income factor those earnings were scaled by.
    float income = 1.0f;
    /// The money paid on top of the balance (0 when declined).
    int32_t bonus = 0;
    bool claimed = false;
    /// The stored balance after the choice.
    int32_t money = 0;
};

/// The bonus for `earnings` at `multiplier`: their product as a float, truncated toward zero,
/// saturated to 32 bits; an undefined product pays nothing.
int32_t WheelBonus(int32_t earnings, float multiplier);

class SpinWheel : public platform::ComponentOf<SpinWheel> {
public:
    /// The disc that turns.
    platform::Ref<platform::RectNode> wheel;
    platform::Ref<Handle> handle;
    /// The claim button's caption ("Claim 2x").
    platform::Ref<platform::UIText> infoText;
    /// The bonus amount ("+50").
    platform::Ref<platform::UIText> moneyText;
    /// Invoked with the choice, after the money is saved and before the next level loads.
    platform::EventList<const WheelChoice&> OnChoice;

    float Multiplier() const;
    /// The bonus a claim pays now.
    int32_t Bonus() const;

    /// The claim action of the UI.
    void ButtonHandler();
    /// The decline action of the UI.
    void RefuseOffer();

    void update() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void ShowTexts();
    bool decided_ = false;
};

/// "Claim {0}x" with the multiplier in the shortest general form (2, 1.5).
std::string ClaimCaption(float multiplier);

}  // namespace Tarvok::Tools::SpinWheel
