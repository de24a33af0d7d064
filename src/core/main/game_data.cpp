/*
 * Connects the running game with its stored settings: the instance properties go through static
 * functions that need only a store, and some setters also update audio, time or the UI. On
 * awakening, the component publishes itself in CORE::DATA, applies the stored sound, vibration and
 * money, and collects the ranges that bound later upgrade reads. Money differs from the other
 * properties: play changes the member, and the balance reaches the store when one of the save
 * functions is called. Earnings are the distance between that member and initMoney.
 */
#include "core/main/game_data.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/main/core.hpp"
#include "core/main/game_debug_options.hpp"
#include "core/main/store_keys.hpp"
#include "core/main/ui_manager.hpp"
#include "meta/upgrade_data.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Main {

namespace Keys = StoreKeys;

namespace {
// The fixed step at time scale 1. Code here that changes the scale changes the step with it, so a
// scale of 2 gives 0.04.
constexpr float kBaseFixedStep = 0.02f;
// `def` goes through the same comparison, so 1 means on by default and 0 means off.
bool storedFlag(const platform::SettingsStore& s, const char* key, int32_t def) {
    return s.getInt(key, def) == 1;
}
}  // namespace

void GameData::awake() {
    CORE::DATA = platform::Ref<GameData>(this);
    // The options are always known (headless runs reach them with --debug); the console
    // is shown only when the remote flag asks for it.
    RegisterGameDebugOptions(engine());
    if (Debugger()) engine().debugConsole().start();
    engine().audio().setVolume(Sound() ? 1.0f : 0.0f);
    engine().audio().setHapticsEnabled(Vibration());
    // Loads the balance into the member but leaves initMoney alone; earnings count from the new
    // balance only once SetInitials has run.
    SetMoney(StoredMoney());
    // Cleared so that a repeated awake does not leave outdated ranges in front of the new ones.
    upgradeRanges.clear();
    // These defaults must match the ones the upgrade getters pass to UpgradeValue; otherwise an
    // upgrade never bought could be clamped away from its default.
    for (const auto& [key, def] :
         {std::pair{Keys::kFireRate, 1.0f}, std::pair{Keys::kFireRange, 1.0f},
          std::pair{Keys::kBullet, 0.0f}, std::pair{Keys::kIncome, 1.0f}}) {
        auto table = engine().templates().loadAsset<Tools::UpgradeSystem::UpgradeData>(
            std::string("Upgrades/") + key);
        // An upgrade skipped here gets no range, and UpgradeValue then returns its stored value
        // unbounded.
        if (!table || table->defaultUpgradeData.empty()) continue;
        const auto [lo, hi] = table->ValueRange(engine().remoteConfig());
        // The range is widened to include the default: a table giving 1.2 to 3 with default 1
        // yields 1 to 3, so an unbought upgrade still reads 1.
        upgradeRanges.push_back({key, std::min(lo, def), std::max(hi, def)});
    }
}

// A value a purchase cannot have stored (1e308, inf, a tool's edit) reads as the nearest one
// it can; without the tables only the store's own float range bounds it.
float GameData::UpgradeValue(const char* key, float defaultValue) const {
    const float v = StoredUpgradeValue(engine().store(), key, defaultValue);
    for (const UpgradeRange& r : upgradeRanges)
        if (r.key == key) return std::clamp(v, r.lo, r.hi);
    return v;
}

// A stored value outside its range (hand-edited, or left by an older build) reads as the
// nearest valid one: money and level numbers never go below zero.
int32_t GameData::StoredMoney() const {
    return StoredMoney(engine().store());
}

// Reports the level after the last finished one: with LastLevel at 4, the events carry 5. Report
// Win before SetLastLevel advances the number, or the completion is logged for level 6.
void GameData::SetGameState(GameStates state) {
    gameState = state;
    int32_t level = SaturatingAdd(LastLevel(), 1);
    auto& analytics = engine().analytics();
    switch (state) {
        case GameStates::Tutorial:
        case GameStates::OnGame:
            analytics.levelStarted(level);
            break;
        case GameStates::Win:
            analytics.levelCompleted(level);
            break;
        case GameStates::Fail:
            analytics.levelFailed(level);
            break;
        case GameStates::PreGame:
            break;
    }
}

int32_t GameData::LastLevel() const {
    return StoredLastLevel(engine().store());
}
void GameData::SetLastLevel(int32_t level) {
    StoreLastLevel(engine().store(), level);
}

// Changes the member and the text on screen, not the store. Without a registered UIManager or its
// text, the balance still changes and nothing is drawn.
void GameData::SetMoney(int32_t value) {
    money = value;
    if (UIManager* ui = CORE::UI.get()) {
        if (ui->moneyText) ui->moneyText->text = std::to_string(value);
    }
}

float GameData::GameSpeed() const {
    return engine().time().timeScale;
}
// Scale and fixed step are set together; changing one alone would alter how many fixed steps fit
// into a stretch of game time.
void GameData::SetGameSpeed(float value) {
    engine().time().timeScale = value;
    engine().time().fixedDeltaTime = value * kBaseFixedStep;
}

bool GameData::TutorialFinished() const {
    return StoredTutorialFinished(engine().store());
}
void GameData::SetTutorialFinished(bool v) {
    StoreTutorialFinished(engine().store(), v);
}
float GameData::HighScore() const {
    return engine().store().getFloat(Keys::kHighScore, 0.0f);
}
void GameData::SetHighScore(float v) {
    engine().store().setFloat(Keys::kHighScore, v);
}

bool GameData::Sound() const {
    return StoredSound(engine().store());
}
// The choice is stored for later runs and also applied to the audio at once; awake repeats the
// second part from the stored value.
void GameData::SetSound(bool v) {
    StoreSound(engine().store(), v);
    engine().audio().setVolume(v ? 1.0f : 0.0f);
}
bool GameData::Vibration() const {
    return storedFlag(engine().store(), Keys::kVibration, 1);
}
void GameData::SetVibration(bool v) {
    engine().store().setInt(Keys::kVibration, v ? 1 : 0);
    engine().audio().setHapticsEnabled(v);
}
bool GameData::FPS() const {
    return storedFlag(engine().store(), Keys::kFPS, 0);
}
// Only stores the flag; unlike the sound and vibration setters, it touches no running system.
void GameData::SetFPS(bool v) {
    engine().store().setInt(Keys::kFPS, v ? 1 : 0);
}

float GameData::FireRateValue() const {
    return UpgradeValue(Keys::kFireRate, 1.0f);
}
// Written as given. The range is applied when the value is read, so the store may hold more than
// FireRateValue returns.
void GameData::SetFireRateValue(float v) {
    StoreUpgradeValue(engine().store(), Keys::kFireRate, v);
}
float GameData::FireRangeValue() const {
    return UpgradeValue(Keys::kFireRange, 1.0f);
}
void GameData::SetFireRangeValue(float v) {
    StoreUpgradeValue(engine().store(), Keys::kFireRange, v);
}
float GameData::Bullet() const {
    return UpgradeValue(Keys::kBullet, 0.0f);
}
void GameData::SetBullet(float v) {
    StoreUpgradeValue(engine().store(), Keys::kBullet, v);
}
float GameData::Income() const {
    return UpgradeValue(Keys::kIncome, 1.0f);
}
void GameData::SetIncome(float v) {
    StoreUpgradeValue(engine().store(), Keys::kIncome, v);
}

int32_t GameData::GateVariant() const {
    return engine().remoteConfig().getInt("GateVariant", 0);
}
// The fallback text parses to the five numbers 1, 2, 3, 3, 4.
std::optional<std::vector<int32_t>> GameData::RemoteListExample() const {
    return ParseRemoteList(engine().remoteConfig().getString("RemoteListExample", "1*2*3*3*4"));
}
std::string GameData::RemoteStringExample() const {
    return engine().remoteConfig().getString("RemoteStringExample", "Text from remote");
}
bool GameData::Debugger() const {
    return engine().remoteConfig().getBool("Debugger", false);
}
bool GameData::RemoteBoolExample() const {
    return engine().remoteConfig().getBool("RemoteBoolExample", false);
}

void GameData::GiveMoney(int32_t newMoney) {
    // Moves the starting balance by the same amount as the money: from 100 with money at 150,
    // giving 250 moves the start to 200, and earnings stay 50. This must run before SetMoney
    // replaces the old balance, and 64 bits keep the sum from overflowing.
    const int64_t shifted = static_cast<int64_t>(initMoney) + newMoney - money;
    initMoney = static_cast<int32_t>(std::clamp<int64_t>(shifted, INT32_MIN, INT32_MAX));
    SetMoney(newMoney);
}

void GameData::SaveMoney() {
    StoreMoney(engine().store(), money);
}

// The bonus comes on top of earnings already in the balance: with a start of 100, money at 150 and
// a bonus of 1.5, the gain is 75 and the result 225. A bonus of 0 returns the money unchanged.
int32_t GameData::MoneyWithBonus(float bonus) const {
    float gain = static_cast<float>(money - initMoney) * bonus;
    // Truncated toward zero; an absurd bonus saturates (money stays within 0..INT32_MAX) and
    // an undefined one counts as none.
    double total = static_cast<double>(money) +
                   (std::isnan(gain) ? 0.0 : std::trunc(static_cast<double>(gain)));
    // Clamped before the cast, because converting an out-of-range double to an integer is
    // undefined. A double holds INT32_MAX exactly, which a float cannot.
    total = std::clamp(total, 0.0, static_cast<double>(INT32_MAX));
    return static_cast<int32_t>(total);
}

// The member keeps the balance without the bonus, so a later SaveMoney would overwrite the stored
// total with the smaller or larger plain amount.
void GameData::SaveMoneyWithBonus(float bonus) {
    StoreMoney(engine().store(), MoneyWithBonus(bonus));
}

int32_t GameData::StoredLastLevel(const platform::SettingsStore& store) {
    return std::max(0, store.getInt(Keys::kLastLevel, 0));
}
// Stores the level unchecked; a negative one is kept as written and reads back as 0.
bool GameData::StoreLastLevel(platform::SettingsStore& store, int32_t level) {
    return store.setInt(Keys::kLastLevel, level);
}
int32_t GameData::StoredMoney(const platform::SettingsStore& store) {
    return std::max(0, store.getInt(Keys::kMoney, 0));
}
bool GameData::StoreMoney(platform::SettingsStore& store, int32_t money) {
    return store.setInt(Keys::kMoney, money);
}
bool GameData::StoredTutorialFinished(const platform::SettingsStore& store) {
    return storedFlag(store, Keys::kTutorialFinished, 0);
}
bool GameData::StoreTutorialFinished(platform::SettingsStore& store, bool finished) {
    return store.setInt(Keys::kTutorialFinished, finished ? 1 : 0);
}
bool GameData::StoredSound(const platform::SettingsStore& store) {
    return storedFlag(store, Keys::kSound, 1);
}
bool GameData::StoreSound(platform::SettingsStore& store, bool on) {
    return store.setInt(Keys::kSound, on ? 1 : 0);
}
// Differs from storedFlag: a stored 2 counts as on here, but would read as off there.
bool GameData::StoredAnalyticsOn(const platform::SettingsStore& store) {
    return store.getInt(Keys::kAnalytics, 1) != 0;
}
bool GameData::StoreAnalyticsOn(platform::SettingsStore& store, bool on) {
    return store.setInt(Keys::kAnalytics, on ? 1 : 0);
}
// The upgrade's name is itself the store key of its value, while its level lives under the
// separate key made by UpgradeLevel.
float GameData::StoredUpgradeValue(const platform::SettingsStore& store, std::string_view upgrade,
                                   float defaultValue) {
    return store.getFloat(upgrade, defaultValue);
}
bool GameData::StoreUpgradeValue(platform::SettingsStore& store, std::string_view upgrade,
                                 float value) {
    return store.setFloat(upgrade, value);
}
// Removes the value alone; the upgrade's stored level stays.
bool GameData::ForgetUpgradeValue(platform::SettingsStore& store, std::string_view upgrade) {
    return store.deleteKey(upgrade);
}
int32_t GameData::StoredUpgradeLevel(const platform::SettingsStore& store,
                                     std::string_view upgrade) {
    return std::max(0, store.getInt(Keys::UpgradeLevel(upgrade), 0));
}
bool GameData::StoreUpgradeLevel(platform::SettingsStore& store, std::string_view upgrade,
                                 int32_t level) {
    return store.setInt(Keys::UpgradeLevel(upgrade), level);
}

void GameData::update() {
    if (!DynamicGameSpeed) return;
    auto& input = engine().input();
    auto& time = engine().time();
    if (input.getMouseButtonDown(2)) {
        time.timeScale = 1.0f;
        time.fixedDeltaTime = kBaseFixedStep;
    }
    // Handled after the reset, so a click and an upward scroll in the same frame end at 1.25.
    float scroll = input.mouseScrollDelta().y;
    if (scroll != 0.0f) {
        // Only the direction counts: however far the wheel turned, the speed moves by 0.25 per
        // frame.
        float scale = time.timeScale + (scroll > 0.0f ? 0.25f : -0.25f);
        time.timeScale = std::clamp(scale, 0.0f, 5.0f);
        // Uses the clamped scale, so the step never exceeds 0.1, reached at speed 5.
        time.fixedDeltaTime = time.timeScale * kBaseFixedStep;
    }
}

// upgradeRanges is not visited; awake rebuilds it.
void GameData::visitFields(platform::FieldVisitor& v) {
    v.field("MoneyPerBill", MoneyPerBill);
    v.field("MoneyPerEnemy", MoneyPerEnemy);
    v.field("player", player);
    v.field("DynamicGameSpeed", DynamicGameSpeed);
    v.field("money", money);
    v.field("initMoney", initMoney);
    v.field("gameState", gameState);
}

// Walks the text piece by piece and gives up at the first bad one, so no partial list is returned.
// "1* 2*-3" gives 1, 2, -3; "1**2" and an empty text give no list.
std::optional<std::vector<int32_t>> ParseRemoteList(const std::string& text) {
    std::vector<int32_t> out;
    size_t start = 0;
    for (;;) {
        size_t star = text.find('*', start);
        std::string piece =
            text.substr(start, star == std::string::npos ? std::string::npos : star - start);
        size_t b = 0, e = piece.size();
        // The cast matters: isspace and isdigit are undefined for negative char values, which
        // non-ASCII bytes can be.
        while (b < e && std::isspace(static_cast<unsigned char>(piece[b])))
            ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1])))
            --e;
        std::string core = piece.substr(b, e - b);
        if (core.empty()) return std::nullopt;
        size_t digits = (core[0] == '+' || core[0] == '-') ? 1 : 0;
        // Refuses a sign with no digits after it.
        if (digits == core.size()) return std::nullopt;
        // Checked by hand because strtoll stops quietly at the first other character and would
        // read "12abc" as 12.
        for (size_t i = digits; i < core.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(core[i]))) return std::nullopt;
        // strtoll sets errno on overflow but never resets it, so an old ERANGE would reject a good
        // number.
        errno = 0;
        long long v = std::strtoll(core.c_str(), nullptr, 10);
        // ERANGE covers numbers too long for long long; the bounds catch those that fit there but
        // not in 32 bits, such as 2147483648.
        if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        out.push_back(static_cast<int32_t>(v));
        if (star == std::string::npos) break;
        // After a trailing "*" this equals the text's length, which substr accepts; the resulting
        // empty piece is then refused.
        start = star + 1;
    }
    return out;
}

}  // namespace Tarvok::Main
