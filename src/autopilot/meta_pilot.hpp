#pragma once
// The autopilot between levels, through the same taps a user has: on the start screen it buys
// the upgrade it judges most useful while it can afford one, and at the bonus wheel it lets the
// disc turn for a time drawn from the run's seed, then claims (or, one time in four, as a
// player in a hurry, declines).
//
// Most useful: the upgrade with the fewest levels bought, so that all of them grow together;
// at equal levels Fire Rate, then Income, Fire Range and Bullet.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.hpp"

namespace Tarvok::Autopilot {

/// One purchase on the start screen.
struct UpgradePurchase {
    std::string name;
    /// Levels bought after this purchase (1 for the first).
    int32_t level = 0;
    int32_t price = 0;
};

class MetaPilot : public platform::ComponentOf<MetaPilot> {
public:
    /// Seconds the wheel turns before the choice: drawn from [minSpin, maxSpin].
    float minSpin = 1.5f;
    float maxSpin = 4.0f;
    /// Chance of declining the wheel.
    float declineChance = 0.25f;
    /// The run's seed. The wheel's draws come from it and the level number alone, so a level
    /// plays the same whatever was played before it.
    uint64_t seed = 1;

    /// The purchases made on this scene's start screen.
    const std::vector<UpgradePurchase>& purchases() const { return purchases_; }
    /// The spin time drawn for this scene's wheel; negative before the wheel showed.
    float spinSeconds() const { return spinSeconds_; }

    void update() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void BuyUpgrades();
    void PlayWheel();
    std::vector<UpgradePurchase> purchases_;
    bool bought_ = false;
    float spinSeconds_ = -1.0f;
    float spun_ = 0.0f;
    bool decline_ = false;
    bool chosen_ = false;
};

}  // namespace Tarvok::Autopilot
