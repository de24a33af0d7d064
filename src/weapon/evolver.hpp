#pragma once
// Weapon evolution: the evolution currency and the current weapon tier. The currency follows
// its target through a short animation and the tier is looked up on every frame of it; a tier
// change pauses firing, changes every mold's pattern, swaps the bucket model and gives the law
// objects the new tier's material.
#include <memory>

#include "platform/scene/component.hpp"
#include "weapon/evolve_table.hpp"
#include "weapon/fresh.hpp"
#include "weapon/mold_data.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Runner {

using Tools::Runner::PlayerSM;

class Evolver : public platform::ComponentOf<Evolver> {
public:
    /// The currency as shown and as used for the tier lookup.
    float EvolveCurrency = 0.0f;
    /// The tier table.
    std::shared_ptr<const Runner::EvolveTable> EvolveTable;
    /// Parent of the bucket models, one child per tier (child i for moldIndex i).
    platform::Ref<platform::Object> bucketParent;
    /// Parent of the law objects, one child per number of gun slots (1 to 3).
    platform::Ref<platform::Object> lawParent;

    /// The current tier; none until the Evolver has started (or with an empty table).
    const MoldData* CurrentGun() const { return currentGun_; }
    float targetCurrency() const { return targetCurrency_; }
    PlayerSM* Player();

    /// Adds to the target and restarts the currency animation (a piece reached the bar).
    void UpdateCurrency(float increaseAmount);
    /// After a bullet upgrade: punches the bar (unless a punch runs), takes the saved "Bullet"
    /// value as the target and restarts the currency animation.
    void BulletUpgradeButton();
    /// Shows `newGun` (the tier just made current): at once, or with the animated evolution.
    void Evolve(const MoldData* newGun, bool immediately);
    void ChangePattern(bool immediately);
    void ChangeBucket();
    void ChangeLaw();
    /// A white flash and a punch of the law objects.
    void BlinkAndScaleLaws();

    bool evolving() const;

    void start() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void CheckEvolve(bool immediately);
    void RestartCurrencyAnimation();
    platform::Routine LerpCurrency();
    platform::Routine EvolveAnimated();
    void EvolveImmediately();
    void Shoot(bool active);
    const MoldData* Lookup(float currency);

    const MoldData* currentGun_ = nullptr;  // owned by EvolveTable
    platform::Ref<PlayerSM> _player;
    float targetCurrency_ = 0.0f;
    Fresh<platform::RoutineHandle> LerpCurrencyCR;
    Fresh<platform::RoutineHandle> evolveCR;
    Fresh<bool> blinkTween;
    Fresh<bool> scaleTween;
    const MoldData* gunData = nullptr;  // not read by the game
};

}  // namespace Tarvok::Runner
