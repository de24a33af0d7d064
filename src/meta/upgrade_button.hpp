#pragma once
// UpgradeButton: the start screen's button that shows one upgrade and sells its next level.
//
// Its looks: the icon, name, level (counted from 1), what the next level gives ("×1.3 → ×1.4",
// or the last value and "max" once there is none) and the next level's price; a grey
// background when the next level is unaffordable or the upgrade is maxed out; the price area
// while there is a next level, the max area once there is none. An unaffordable button stays
// clickable (the click is refused); a maxed-out one is not interactable.
//
// A purchase takes the price, stores the bought level's value under the upgrade's name and
// moves to the next level, all in one store transaction: a kill at any moment leaves either
// the old money and level or the new ones. Money never goes below 0 through a purchase. A
// purchase pops the card and its stat line.
#include <cstdint>
#include <memory>
#include <string>

#include "meta/upgrade_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/events.hpp"

namespace platform {
class UIImage;
class UIText;
class UIButton;
}  // namespace platform

namespace Tarvok::Tools::UpgradeSystem {

class UpgradeButton : public platform::ComponentOf<UpgradeButton> {
public:
    platform::Ref<platform::UIImage> Icon;
    platform::Ref<platform::UIText> LevelText;
    platform::Ref<platform::UIText> NameOfUpgradeText;
    platform::Ref<platform::UIText> moneyText;
    /// What the next level gives: the value now and after the purchase.
    platform::Ref<platform::UIText> StatText;
    /// The value before any purchase (what the game reads while nothing is stored), and
    /// whether the value is a multiplier ("×1.2") or an amount ("+15").
    float baseValue = 1.0f;
    bool multiplierStat = true;
    /// Held for the layout; the game does not read it.
    platform::Ref<platform::Object> grayFilter;
    /// Background sprites: affordable, and maxed out or unaffordable.
    std::string cardBg;
    std::string cardGrayBg;
    platform::Ref<platform::UIButton> button;
    /// Shown while there is a next level.
    platform::Ref<platform::Object> priceArea;
    /// Held for the layout; the game does not read it.
    platform::Ref<platform::Object> adArea;
    /// Shown once the upgrade is maxed out.
    platform::Ref<platform::Object> maxArea;
    std::shared_ptr<const UpgradeSystem::UpgradeData> UpgradeData;
    /// Invoked after each paid level-up.
    platform::EventList<> OnUpgrade;

    // --- properties -------------------------------------------------------------------
    /// Levels bought (the stored "<name>_Level", never below 0); 0 without data.
    int32_t Level() const;
    /// Stores the level clamped to [0, number of values] and shows it (plus 1).
    void SetLevel(int32_t level);
    std::string upgradeName() const;
    /// The next level's price and value; 0 when there is no next level in the lists.
    int32_t cost() const;
    float value() const;
    /// The value the bought levels give: the last bought entry, `baseValue` before any.
    float currentValue() const;
    int32_t Money() const;
    void SetMoney(int32_t money);
    /// No next level: Level is past the default table's last entry.
    bool HaveIMaxedOut() const;
    /// Not maxed out and the money covers the price.
    bool DoIHaveMoney() const;

    /// The stat line: "×1.3 → ×1.4" (or "+10 → +15" for an amount); "×2 max" with no next level.
    static std::string StatChangeText(float current, float next, bool maxed, bool multiplier);

    // --- operations -------------------------------------------------------------------
    /// Refreshes the looks from the level and the money.
    void ButtonOrganizer();
    /// The buy action of the UI: a paid level-up when there is a next level and money for it.
    void HandleLevelUp();
    /// A paid level-up; returns whether it happened (refused without the money for it).
    bool LevelUp();
    /// The next level at no cost; nothing at the maximum (there is no value to store).
    bool FreeLevelUp();
    /// Called from outside the game when a rewarded ad ends: 1 grants a free level.
    void AfterAd(int32_t val);
    /// Bullet bursts of this button still on their way (see StartBulletBurst).
    int pendingBursts() const { return pendingBursts_; }

    void start() override;
    void onDisable() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    /// The bullet upgrade's burst: the scene's BulletButtonHelper flies its pieces into the
    /// evolution bar, then the weapon takes the new saved "Bullet" value. Without a helper the
    /// button waits as long as that flight (1 s) itself. Bursts started close together run side
    /// by side.
    void StartBulletBurst();
    platform::Routine BulletBurst();
    /// The weapon takes the saved "Bullet" value now.
    void EndBulletBurst();
    void ShowLevel(int32_t level);
    /// The purchase's pop: the card and its stat line swell and settle.
    void Pop();

    /// Bursts started and not yet ended; a button hidden meanwhile (the level started) ends
    /// them at once, so a bought bullet level is never lost for the level.
    int pendingBursts_ = 0;
};

}  // namespace Tarvok::Tools::UpgradeSystem
