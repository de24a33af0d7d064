#pragma once
// GameData: the one component through which the game reads and writes what outlives a scene.
// Every property goes to the settings store (or the remote configuration) at the moment of
// the read; nothing is cached. Booleans are stored as 1 and 0 and read true only for 1.
#include <optional>
#include <string>
#include <vector>

#include "core/main/game_states.hpp"
#include "platform/scene/component.hpp"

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
