#pragma once
// GameData: the one component through which the game reads and writes what outlives a scene.
// Every property goes to the settings store (or the remote configuration) at the moment of
// the read; nothing is cached. Booleans are stored as 1 and 0 and read true only for 1.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/main/game_states.hpp"
#include "platform/scene/component.hpp"

namespace platform {
class SettingsStore;
}

namespace Tarvok::Main {

class GameData : public platform::ComponentOf<GameData> {
public:
    // --- editor values ----------------------------------------------------------------
    /// Base value of a money pickup; a pickup pays MoneyPerBill x (level number + 1).
    int32_t MoneyPerBill = 10;
    /// Money paid when an enemy dies.
    int32_t MoneyPerEnemy = 10;
    /// The player's scene node, read by cards on the ground.
    platform::Ref<platform::Object> player;
    /// Enables the development speed control (middle button, wheel).
    bool DynamicGameSpeed = false;

    // --- properties -------------------------------------------------------------------
    GameStates GameState() const { return gameState; }
    void SetGameState(GameStates state);

    int32_t LastLevel() const;
    void SetLastLevel(int32_t level);
    int32_t Money() const { return money; }
    /// The stored money, within its range (0 and up).
    int32_t StoredMoney() const;
    void SetMoney(int32_t value);
    int32_t totalMoneyFromLevel() const { return money - initMoney; }
    float GameSpeed() const;
    void SetGameSpeed(float value);
    bool TutorialFinished() const;
    void SetTutorialFinished(bool value);
    float HighScore() const;
    void SetHighScore(float value);
    bool Sound() const;
    void SetSound(bool value);
    bool Vibration() const;
    void SetVibration(bool value);
    bool FPS() const;
    void SetFPS(bool value);
    float FireRateValue() const;
    void SetFireRateValue(float value);
    float FireRangeValue() const;
    void SetFireRangeValue(float value);
    float Bullet() const;
    void SetBullet(float value);
    float Income() const;
    void SetIncome(float value);

    int32_t GateVariant() const;
    /// The remote "RemoteListExample" parsed; empty when a piece is not an integer.
    std::optional<std::vector<int32_t>> RemoteListExample() const;
    std::string RemoteStringExample() const;
    bool Debugger() const;
    bool RemoteBoolExample() const;

    // --- operations -------------------------------------------------------------------
    void SaveMoney();
    void SaveMoneyWithBonus(float bonus);
    /// The balance that SaveMoneyWithBonus(bonus) stores: the level's earnings times `bonus`
    /// truncated, added to the money, within 0..INT32_MAX.
    int32_t MoneyWithBonus(float bonus) const;
    void SetInitials() { initMoney = money; }
    /// Money given or taken outside the level's play (the debug console): the balance moves
    /// and the level's earnings stay what they were.
    void GiveMoney(int32_t newMoney);

    void awake() override;
    void update() override;
    void visitFields(platform::FieldVisitor& v) override;

    // --- the stored values, by the store alone ------------------------------------------
    // For code that runs with no GameData in the scene (debug options, tools, services, the
    // report) and for writes that go together in one transaction (a purchase); the
    // properties above read and write through these. The keys are in store_keys.hpp.
    /// The level last finished (0 and up).
    static int32_t StoredLastLevel(const platform::SettingsStore& store);
    static bool StoreLastLevel(platform::SettingsStore& store, int32_t level);
    /// The money (0 and up).
    static int32_t StoredMoney(const platform::SettingsStore& store);
    static bool StoreMoney(platform::SettingsStore& store, int32_t money);
    static bool StoredTutorialFinished(const platform::SettingsStore& store);
    static bool StoreTutorialFinished(platform::SettingsStore& store, bool finished);
    static bool StoredSound(const platform::SettingsStore& store);
    static bool StoreSound(platform::SettingsStore& store, bool on);
    /// Whether the player lets analytics be sent (on unless turned off: any value but 0).
    static bool StoredAnalyticsOn(const platform::SettingsStore& store);
    static bool StoreAnalyticsOn(platform::SettingsStore& store, bool on);
    /// An upgrade's value as bought, not bounded by its table.
    static float StoredUpgradeValue(const platform::SettingsStore& store, std::string_view upgrade,
                                    float defaultValue);
    static bool StoreUpgradeValue(platform::SettingsStore& store, std::string_view upgrade,
                                  float value);
    /// Back to no value bought (its default).
    static bool ForgetUpgradeValue(platform::SettingsStore& store, std::string_view upgrade);
    /// The upgrade's level (0 and up).
    static int32_t StoredUpgradeLevel(const platform::SettingsStore& store,
                                      std::string_view upgrade);
    static bool StoreUpgradeLevel(platform::SettingsStore& store, std::string_view upgrade,
                                  int32_t level);

private:
    /// An upgrade's stored value, within what its table can give (and its default).
    float UpgradeValue(const char* key, float defaultValue) const;

    int32_t money = 0;
    int32_t initMoney = 0;
    GameStates gameState = GameStates::PreGame;
    // The lowest and highest value of each upgrade's table, read when the scene awakens (the
    // remote configuration changes only at a scene load); unknown without the upgrade assets.
    struct UpgradeRange {
        std::string key;
        float lo = 0.0f;
        float hi = 0.0f;
    };
    std::vector<UpgradeRange> upgradeRanges;
};

/// Splits at every "*" (keeping empty pieces) and parses each piece as a decimal 32-bit
/// integer with optional sign and surrounding white space. Empty result on any bad piece.
std::optional<std::vector<int32_t>> ParseRemoteList(const std::string& text);

}  // namespace Tarvok::Main
