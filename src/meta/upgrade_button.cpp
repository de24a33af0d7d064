/*
 * Draws one upgrade card and sells its next level. The button holds no level of its own: it reads
 * the stored one at need and uses it as an index into the price and value lists. A purchase reads
 * price, value and money first, writes the results in one transaction, and only then changes the
 * balance in memory, the texts and the effects. Since the buttons share one balance, a purchase
 * refreshes them all. Buying the bullet upgrade also starts a burst, at whose end the weapon takes
 * the new value.
 */
#include "meta/upgrade_button.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "core/main/game_data.hpp"
#include "core/main/store_keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "player/player_sm.hpp"
#include "weapon/bullet_button_helper.hpp"
#include "weapon/evolver.hpp"

namespace Tarvok::Tools::UpgradeSystem {

namespace {
// Ten pieces, 0.1 s apart.
constexpr float kBulletBurstSeconds = 1.0f;

void show(const platform::Ref<platform::Object>& o, bool visible) {
    if (o && o->activeSelf() != visible) o->setActive(visible);
}
}  // namespace

int32_t UpgradeButton::Level() const {
    if (!UpgradeData) return 0;
    return Main::GameData::StoredUpgradeLevel(engine().store(), UpgradeData->UpgradeName);
}

// Writes the level alone, not the value that belongs to it; the debug option, which needs both,
// stores the value itself first. With 3 values, a level of 9 is stored as 3 and shown as 4.
void UpgradeButton::SetLevel(int32_t level) {
    if (!UpgradeData) return;
    const auto count =
        static_cast<int32_t>(UpgradeData->ValuesPerLevel(engine().remoteConfig()).size());
    level = std::clamp(level, 0, count);
    Main::GameData::StoreUpgradeLevel(engine().store(), UpgradeData->UpgradeName, level);
    ShowLevel(level);
}

void UpgradeButton::ShowLevel(int32_t level) {
    if (LevelText) LevelText->text = std::to_string(level + 1);
}

std::string UpgradeButton::upgradeName() const {
    return UpgradeData ? UpgradeData->UpgradeName : std::string();
}

int32_t UpgradeButton::cost() const {
    if (!UpgradeData) return 0;
    const auto prices = UpgradeData->PricesPerLevel(engine().remoteConfig());
    // The number of levels bought is also the index of the next one: at level 0 the first entry is
    // for sale, and past the end the price is 0.
    const auto level = static_cast<size_t>(Level());
    return level < prices.size() ? prices[level] : 0;
}

float UpgradeButton::value() const {
    if (!UpgradeData) return 0.0f;
    const auto values = UpgradeData->ValuesPerLevel(engine().remoteConfig());
    const auto level = static_cast<size_t>(Level());
    return level < values.size() ? values[level] : 0.0f;
}

// Looks one entry before value(): with values 1.1, 1.2, 1.3 and level 2 this gives 1.2 and value()
// gives 1.3. A stored level beyond the list gives the last entry.
float UpgradeButton::currentValue() const {
    if (!UpgradeData) return baseValue;
    const auto values = UpgradeData->ValuesPerLevel(engine().remoteConfig());
    const auto bought = std::min(static_cast<size_t>(Level()), values.size());
    return bought > 0 ? values[bought - 1] : baseValue;
}

std::string UpgradeButton::StatChangeText(float current, float next, bool maxed, bool multiplier) {
    // Two decimals at most, without trailing zeros: 1.1, 1.25, 2, 15.
    auto number = [](float v) {
        std::string t = fmt::format("{:.2f}", v);
        // Two fixed decimals always leave a point in a finite number, so the stripping stops there
        // and spares the zeros of whole tens: "10.00", "10.", "10".
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t == "-0" ? std::string("0") : t;
    };
    auto stat = [&](float v) {
        return multiplier ? "\u00d7" + number(v) : (v < 0 ? "" : "+") + number(v);
    };
    if (maxed) return stat(current) + " max";
    return stat(current) + " \u2192 " + stat(next);
}

int32_t UpgradeButton::Money() const {
    Main::GameData* data = Main::CORE::DATA.get();
    return data ? data->Money() : 0;
}

void UpgradeButton::SetMoney(int32_t money) {
    if (Main::GameData* data = Main::CORE::DATA.get()) data->SetMoney(money);
}

// Counts the default table, even when the remote lists are longer. With 3 entries, level 2 still
// has one to buy and level 3 is the maximum. Without data the count is 0, so level 0 is already
// past -1 and the button is maxed out. The signed type keeps 0 - 1 from wrapping.
bool UpgradeButton::HaveIMaxedOut() const {
    const auto levels =
        UpgradeData ? static_cast<int64_t>(UpgradeData->defaultUpgradeData.size()) : 0;
    return Level() > levels - 1;
}

bool UpgradeButton::DoIHaveMoney() const {
    return !HaveIMaxedOut() && Money() >= cost();
}

void UpgradeButton::start() {
    Main::GameData* data = Main::CORE::DATA.get();
    // No upgrades before the first level is played.
    if (data != nullptr && data->LastLevel() <= 0) object().setActive(false);
    ButtonOrganizer();
    // Shown within its range, not written back: a value that reads badly (an older build's,
    // a tool's) stays as the player's store holds it.
    const auto count =
        UpgradeData
            ? static_cast<int32_t>(UpgradeData->ValuesPerLevel(engine().remoteConfig()).size())
            : 0;
    ShowLevel(std::clamp(Level(), 0, count));
}

// Stores nothing, so it can be repeated after any change of level or money. LevelText is not
// touched here; ShowLevel sets it.
void UpgradeButton::ButtonOrganizer() {
    if (Icon && UpgradeData) Icon->sprite = UpgradeData->Icon;
    if (NameOfUpgradeText) NameOfUpgradeText->text = upgradeName();
    const bool maxed = HaveIMaxedOut();
    show(priceArea, !maxed);
    show(maxArea, maxed);
    if (auto* background = getComponent<platform::UIImage>())
        background->sprite = (maxed || !DoIHaveMoney()) ? cardGrayBg : cardBg;
    if (button) button->interactable = !maxed;
    if (!maxed && moneyText) moneyText->text = std::to_string(cost());
    if (StatText) StatText->text = StatChangeText(currentValue(), value(), maxed, multiplierStat);
}

void UpgradeButton::Pop() {
    auto& tweens = engine().tweens();
    // The kill comes before the new punch, as the other order would end the new one too. Without
    // it, quick purchases would run several punches on one object.
    tweens.killTarget(object(), true);
    tweens.punchScale(object(), platform::Vec3{0.12f}, 0.35f, 6, 0.8f);
    if (platform::UIText* stat = StatText.get()) {
        tweens.killTarget(stat->object(), true);
        tweens.punchScale(stat->object(), platform::Vec3{0.45f}, 0.45f, 4, 0.6f);
    }
}

void UpgradeButton::HandleLevelUp() {
    if (!HaveIMaxedOut() && DoIHaveMoney()) LevelUp();
}

bool UpgradeButton::LevelUp() {
    if (!UpgradeData || HaveIMaxedOut()) return false;
    // Negative remote prices are refused with their list, but the default table is not checked;
    // without this floor a negative price there would add money.
    const int32_t price = std::max(0, cost());
    const int32_t money = Money();
    if (money < price) return false;

    // All of this is read before the transaction: once level + 1 is stored, value() would give the
    // entry after the one bought. With 300 money, level 1 and a price of 250, the store gets 50,
    // the second value and level 2.
    const int32_t level = Level();
    const float bought = value();
    const std::string name = UpgradeData->UpgradeName;
    const int32_t left = money - price;
    auto& store = engine().store();
    // The price, the value and the level land together or not at all.
    const bool saved = store.atomically([&] {
        return Main::GameData::StoreMoney(store, left) &&
               Main::GameData::StoreUpgradeValue(store, name, bought) &&
               Main::GameData::StoreUpgradeLevel(store, name, level + 1);
    });
    if (!saved) return false;
    // The burst and the sound say that something was bought: only once it is.
    if (name == Main::StoreKeys::kBullet) StartBulletBurst();
    if (Main::FXManager* fx = Main::CORE::FX.get()) fx->Play("OnButtonPress");
    // Set before OnUpgrade and the refresh below, so that listeners and buttons see the balance
    // that the store already holds.
    SetMoney(left);
    ShowLevel(level + 1);
    OnUpgrade.invoke();
    // Every button's affordability changed with the money.
    for (UpgradeButton* b : scene().findObjectsOfType<UpgradeButton>(true))
        b->ButtonOrganizer();
    Pop();
    return true;
}

// Stores value and level as LevelUp does, but without its burst, sound, pop and OnUpgrade. The
// balance stays the same, so no other button needs a refresh.
bool UpgradeButton::FreeLevelUp() {
    if (!UpgradeData || HaveIMaxedOut()) return false;
    const int32_t level = Level();
    const float bought = value();
    auto& store = engine().store();
    const bool saved = store.atomically([&] {
        return Main::GameData::StoreUpgradeValue(store, UpgradeData->UpgradeName, bought) &&
               Main::GameData::StoreUpgradeLevel(store, UpgradeData->UpgradeName, level + 1);
    });
    if (!saved) return false;
    ShowLevel(level + 1);
    ButtonOrganizer();
    return true;
}

void UpgradeButton::AfterAd(int32_t val) {
    if (val == 1) FreeLevelUp();
}

void UpgradeButton::StartBulletBurst() {
    // The weapon's burst when the scene has one: pieces fly from the carrier into the evolution
    // bar and the weapon takes the new value after the last. It lives outside the start screen,
    // so hiding the button does not cut it short.
    if (auto* helper = scene().findObjectOfType<Tarvok::Runner::BulletButtonHelper>()) {
        // Without a player in the scene the helper keeps the spawnPos it has.
        if (auto* player = scene().findObjectOfType<Tarvok::Runner::PlayerSM>())
            helper->spawnPos = player->node().position() + platform::Vec3(0.0f, 1.2f, 2.0f);
        helper->CreatePiece();
        return;
    }
    // Only this fallback is counted; a burst handed to the helper never enters pendingBursts_.
    ++pendingBursts_;
    startRoutine(BulletBurst());
}

platform::Routine UpgradeButton::BulletBurst() {
    co_await platform::WaitSeconds{kBulletBurstSeconds};
    if (pendingBursts_ > 0) --pendingBursts_;
    EndBulletBurst();
}

void UpgradeButton::EndBulletBurst() {
    if (auto* evolver = scene().findObjectOfType<Tarvok::Runner::Evolver>())
        evolver->BulletUpgradeButton();
}

void UpgradeButton::onDisable() {
    // Hidden routines stop; their bursts end here instead.
    if (pendingBursts_ == 0) return;
    // One call stands for all waiting bursts, since the weapon takes the saved value, which
    // already includes every purchase.
    pendingBursts_ = 0;
    EndBulletBurst();
}

void UpgradeButton::visitFields(platform::FieldVisitor& v) {
    v.field("Icon", Icon);
    v.field("LevelText", LevelText);
    v.field("NameOfUpgradeText", NameOfUpgradeText);
    v.field("moneyText", moneyText);
    v.field("StatText", StatText);
    v.field("baseValue", baseValue);
    v.field("multiplierStat", multiplierStat);
    v.field("grayFilter", grayFilter);
    v.field("cardBg", cardBg);
    v.field("cardGrayBg", cardGrayBg);
    v.field("button", button);
    v.field("priceArea", priceArea);
    v.field("adArea", adArea);
    v.field("maxArea", maxArea);
    v.field("UpgradeData", UpgradeData);
    v.field("OnUpgrade", OnUpgrade);
}

}  // namespace Tarvok::Tools::UpgradeSystem
